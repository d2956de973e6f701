/*
 * Builds in-memory test knowledge bases of named catalogue entries and relation matrices, then
 * either serializes them as paras.txt and matrices.txt text or loads them directly into a
 * ScreeningModel. Static factories fill the matrices with a diagonal stripe, every cell, or a
 * random density. bundledOrFullSize writes the striped base to disk only when the bundled
 * directory lacks either file. Free helpers write files, read files and create named pipes for
 * tests.
 */
#include "knowledgebasefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

KnowledgeBaseFixture::KnowledgeBaseFixture()
{
    // Each catalogue gets capacity(c) default names, so name indices line up with the positions
    // loadInto passes to the model.
    for (Catalogue c : kAllCatalogues) {
        auto &list = names[static_cast<size_t>(c)];
        for (int i = 0; i < capacity(c); ++i)
            list.push_back(defaultName(c, i));
    }
}

KnowledgeBaseFixture KnowledgeBaseFixture::everyThirdColumnLinked()
{
    KnowledgeBaseFixture kb;
    for (Matrix m : kAllMatrices) {
        for (int r = 0; r < rowCount(m); ++r) {
            // Starting at r % 3 gives row 0 columns 0,3,6…, row 1 columns 1,4,7…, a diagonal
            // stripe covering about a third of the cells.
            for (int c = r % 3; c < columnCount(m); c += 3)
                kb.link(m, r, c);
        }
    }
    return kb;
}

KnowledgeBaseFixture KnowledgeBaseFixture::everyCellLinked()
{
    KnowledgeBaseFixture kb;
    for (Matrix m : kAllMatrices) {
        for (int r = 0; r < rowCount(m); ++r) {
            for (int c = 0; c < columnCount(m); ++c)
                kb.link(m, r, c);
        }
    }
    return kb;
}

KnowledgeBaseFixture KnowledgeBaseFixture::randomLinks(std::mt19937 &random, double leastDensity, double spread)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    KnowledgeBaseFixture kb;
    for (Matrix m : kAllMatrices) {
        // Density is drawn once per matrix from [leastDensity, leastDensity+spread), e.g. 0.2 and
        // 0.5 give 0.2 to 0.7. A density of 1 or more links every cell.
        const double density = leastDensity + spread * unit(random);
        for (int r = 0; r < rowCount(m); ++r) {
            for (int c = 0; c < columnCount(m); ++c) {
                if (unit(random) < density)
                    kb.link(m, r, c);
            }
        }
    }
    return kb;
}

QString KnowledgeBaseFixture::bundledOrFullSize(const QString &bundled, const QString &fallback)
{
    if (QFileInfo::exists(bundled + QStringLiteral("/paras.txt")) &&
        QFileInfo::exists(bundled + QStringLiteral("/matrices.txt")))
        return bundled;
    QDir().mkpath(fallback);
    // Each call that misses the bundled files regenerates the fallback, overwriting its earlier
    // contents.
    everyThirdColumnLinked().writeTo(fallback);
    return fallback;
}

QString KnowledgeBaseFixture::defaultName(Catalogue c, int index)
{
    // Index 7 becomes "<key> 007". The width of 3 is a minimum, so index 1000 keeps all four
    // digits.
    return QStringLiteral("%1 %2").arg(QLatin1String(catalogueKey(c))).arg(index, 3, 10, QLatin1Char('0'));
}

QByteArray KnowledgeBaseFixture::parasText(bool crlf) const
{
    const QByteArray eol = crlf ? "\r\n" : "\n";
    QByteArray text;
    bool first = true;
    for (Catalogue c : kAllCatalogues) {
        // Catalogues after the first are preceded by a filler line. Each header line carries the
        // capacity and the catalogue key.
        if (!first)
            text += "ignored line" + eol;
        first = false;
        text += QByteArray::number(capacity(c)) + ' ' + catalogueKey(c) + eol;
        for (const QString &n : names[static_cast<size_t>(c)])
            text += n.toLatin1() + eol;
    }
    return text;
}

QByteArray KnowledgeBaseFixture::matricesText(bool crlf) const
{
    const QByteArray eol = crlf ? "\r\n" : "\n";
    QByteArray text = "Relation matrices" + eol + "X marks a link" + eol;
    bool first = true;
    for (Matrix m : kAllMatrices) {
        // Matrices after the first get a blank line, their key and a "columns" line. The first
        // follows the two title lines directly.
        if (!first)
            text += eol + QByteArray(matrixKey(m)) + eol + "columns" + eol;
        first = false;
        const RelationMatrix &matrix = cells[m];
        for (int r = 0; r < matrix.rows(); ++r) {
            QByteArray row;
            for (int c = 0; c < matrix.columns(); ++c) {
                if (c > 0)
                    row += ' ';
                // Each cell is 'X' when linked and '-' otherwise, with a space between cells.
                row += matrix.linked(r, c) ? 'X' : '-';
            }
            text += row + eol;
        }
    }
    return text + "end" + eol;
}

void KnowledgeBaseFixture::writeTo(const QString &directory) const
{
    writeFile(directory + QStringLiteral("/paras.txt"), parasText());
    writeFile(directory + QStringLiteral("/matrices.txt"), matricesText());
}

void KnowledgeBaseFixture::loadInto(ScreeningModel &model) const
{
    for (Catalogue c : kAllCatalogues) {
        for (int i = 0; i < capacity(c); ++i)
            model.setName(c, i, names[static_cast<size_t>(c)][static_cast<size_t>(i)] + QLatin1Char('\n'));
    }
    // The same cells feed both the base and the working matrices, so the two start identical.
    model.setBaseMatrices(cells);
    model.setWorkingMatrices(cells);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT_* returns from this void function on failure, so a failed open skips the write.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

bool makeNamedPipe(const QString &path)
{
#ifdef Q_OS_UNIX
    // The pipe is created with owner-only read/write permissions. Non-Unix builds always report
    // failure.
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unopenable file yields an empty array, which callers cannot tell apart from an empty
    // file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
