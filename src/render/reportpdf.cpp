#include "reportpdf.h"

#include "projectinfo.h"
#include "reportpages.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHashSeed>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

// The PDF date of a moment in UTC: D:YYYYMMDDHHmmSSZ.
QByteArray pdfDate(const QDateTime &utc)
{
    return "D:" + utc.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z";
}

// The same moment as the document's metadata writes it.
QByteArray xmpDate(const QDateTime &utc)
{
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + "Z";
}

QByteArray xmpMetadata(const QDateTime &created)
{
    const QByteArray date = xmpDate(created);
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "    <rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" rdf:about=\"\">\n"
           "      <dc:title>\n"
           "        <rdf:Alt>\n"
           "          <rdf:li xml:lang=\"x-default\">" +
           ReportPdf::title().toUtf8() +
           "</rdf:li>\n"
           "        </rdf:Alt>\n"
           "      </dc:title>\n"
           "    </rdf:Description>\n"
           "    <rdf:Description xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" rdf:about=\"\" xmp:CreatorTool=\"" +
           ReportPdf::creator().toUtf8() + "\" xmp:CreateDate=\"" + date + "\" xmp:ModifyDate=\"" + date +
           "\"/>\n"
           "    <rdf:Description xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" rdf:about=\"\" pdf:Producer=\"Qt " +
           QByteArray(qVersion()) +
           "\"/>\n"
           "    <rdf:Description xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" rdf:about=\"\" pdfaid:part=\"1\" "
           "pdfaid:conformance=\"B\"/>\n"
           "  </rdf:RDF>\n"
           "</x:xmpmeta>\n"
           "<?xpacket end='w'?>";
}

// Qt's PDF writer dates the document's information dictionary with the
// current local time and gives the file a random identifier. Both are
// replaced here: the date by `created`, the identifier by a digest of the
// file, and the cross-reference table follows the bytes that moved. Returns
// the file unchanged when it is not laid out as Qt 6 writes it.
QByteArray settled(QByteArray pdf, const QDateTime &created)
{
    static const QRegularExpression creationDate(QStringLiteral("/CreationDate \\((D:[0-9]{14}[^)]*)\\)"));
    const QRegularExpressionMatch date = creationDate.match(QString::fromLatin1(pdf.left(4096)));
    const qsizetype xrefAt = pdf.lastIndexOf("\nxref\n");
    const qsizetype startAt = pdf.lastIndexOf("\nstartxref\n");
    const qsizetype idAt = pdf.lastIndexOf("/ID [ <");
    if (!date.hasMatch() || xrefAt < 0 || startAt < xrefAt || idAt < xrefAt)
        return pdf;

    const QByteArray newDate = pdfDate(created);
    const qsizetype dateAt = date.capturedStart(1);
    const qsizetype shift = newDate.size() - date.capturedLength(1);
    pdf.replace(dateAt, date.capturedLength(1), newDate);

    // Entries of 20 bytes after "xref\n0 N\n": a 10-digit offset first.
    const qsizetype tableAt = xrefAt + shift + 6;
    const qsizetype entriesAt = pdf.indexOf('\n', tableAt) + 1;
    const int count = pdf.mid(tableAt, entriesAt - tableAt).split(' ').value(1).trimmed().toInt();
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = entriesAt + i * 20;
        if (pdf.at(entry + 17) != 'n')
            continue;
        const qint64 offset = pdf.mid(entry, 10).toLongLong();
        if (offset > dateAt)
            pdf.replace(entry, 10, QByteArray::number(offset + shift).rightJustified(10, '0'));
    }
    const qsizetype numberAt = startAt + shift + 11;
    const qsizetype numberEnd = pdf.indexOf('\n', numberAt);
    const qint64 xref = pdf.mid(numberAt, numberEnd - numberAt).trimmed().toLongLong();
    pdf.replace(numberAt, numberEnd - numberAt, QByteArray::number(xref + shift) + ' ');

    // Both halves of the identifier: the digest of the file with a blank one.
    const qsizetype first = idAt + shift + 7;
    const qsizetype second = pdf.indexOf('<', first) + 1;
    const QByteArray blank(32, '0');
    pdf.replace(first, 32, blank);
    pdf.replace(second, 32, blank);
    const QByteArray digest = QCryptographicHash::hash(pdf, QCryptographicHash::Md5).toHex();
    pdf.replace(first, 32, digest);
    pdf.replace(second, 32, digest);
    return pdf;
}

}  // namespace

QString ReportPdf::title()
{
    return QString::fromLatin1(ReportDocument::kTitle);
}

QString ReportPdf::creator()
{
    return QStringLiteral("Quendrel ") + QLatin1String(ProjectInfo::kVersion);
}

QDateTime ReportPdf::creationTime()
{
    if (const std::optional<QDateTime> epoch = ReportDocument::sourceDateEpoch())
        return *epoch;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch(), QTimeZone::utc());
}

QByteArray ReportPdf::write(const ReportDocument &document, ReportPageSize size, const QDateTime &created)
{
    // Qt's PDF writer writes the embedded fonts in the order of a hash table,
    // which a random seed would shuffle from run to run.
    QHashSeed::setDeterministicGlobalSeed();
    const QDateTime utc = created.toUTC();
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setTitle(title());
        writer.setCreator(creator());
        writer.setDocumentXmpMetadata(xmpMetadata(utc));
        writer.setPageLayout(ReportPages::pageLayout(size));
        const ReportPages pages(document, writer);
        if (!pages.paint(writer))
            return QByteArray();
    }
    return settled(bytes, utc);
}
