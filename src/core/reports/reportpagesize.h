#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The paper a report is laid out on when nobody chooses one.
enum class ReportPageSize { A4, Letter };

// Letter where the locale measures in US units, A4 elsewhere.
inline ReportPageSize DefaultReportPageSize(const QLocale &locale = QLocale::system())
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? ReportPageSize::Letter : ReportPageSize::A4;
}

// "A4" or "Letter", as a command line names them (letter case ignored).
inline std::optional<ReportPageSize> ReportPageSizeNamed(const QString &name)
{
    if (name.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        return ReportPageSize::A4;
    if (name.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        return ReportPageSize::Letter;
    return std::nullopt;
}
