#pragma once

#include "reports/reportdocument.h"

#include <QByteArray>
#include <QString>

// The report document as one self-contained HTML5 file: UTF-8, the logo
// inside it, tables with header cells, a style sheet for the screen and one
// for paper. The same document gives the same bytes on every system.
class ReportHtml
{
public:
    static QByteArray write(const ReportDocument &document);

    // Text as HTML text or attribute value: markup characters escaped, and
    // control characters, which HTML does not allow, shown as U+FFFD.
    static QString escaped(const QString &text);
};
