#pragma once

#include "reports/reportdocument.h"
#include "reports/reportpagesize.h"

#include <QByteArray>
#include <QDateTime>

// The report document as a PDF file: PDF/A-1b, for records that must stay
// readable, with every font embedded, the title "Screening Report" and the
// program as its creator. The file's dates are `created` and its identifier
// is made from its content, so that the same document on the same day gives
// the same bytes. Needs a QGuiApplication.
class ReportPdf
{
public:
    static QByteArray write(const ReportDocument &document, ReportPageSize size, const QDateTime &created);

    // When a report is made: the moment SOURCE_DATE_EPOCH names, when set,
    // else now; in UTC, to the second.
    static QDateTime creationTime();

    // The title and creator a report's PDF carries.
    static QString title();
    static QString creator();
};
