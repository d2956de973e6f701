// quendrel-check [--json] [DIR]: loads DIR/paras.txt and DIR/matrices.txt as
// the program does at start-up and tells what it found, for the people who
// maintain a knowledge base.

#include "consoledesktop.h"
#include "matrixfile.h"
#include "parameterfile.h"
#include "screeningmodel.h"
#include "toolstreams.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kExitLoaded = 0;
constexpr int kExitNotLoaded = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: quendrel-check [--json] [DIR]\n"
    "Loads DIR/paras.txt and DIR/matrices.txt (DIR defaults to the current directory)\n"
    "as the screening tool does at start-up, prints its messages and a summary, and\n"
    "exits 0 when both files loaded, 1 otherwise. --json prints one JSON object instead.\n";

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

int nameCount(const ScreeningModel &model, Catalogue c)
{
    int filled = 0;
    for (const QString &name : model.names(c))
        filled += name.isEmpty() ? 0 : 1;
    return filled;
}

int linkCount(const RelationMatrix &matrix)
{
    int links = 0;
    for (int r = 0; r < matrix.rows(); ++r) {
        for (int c = 0; c < matrix.columns(); ++c)
            links += matrix.linked(r, c) ? 1 : 0;
    }
    return links;
}

QString describe(const MatrixFileProblem &problem)
{
    if (problem.missing)
        return QStringLiteral("line %1: missing, the file ends before it (%2 characters were expected)")
            .arg(problem.line)
            .arg(problem.expected);
    return QStringLiteral("line %1: %2 characters where %3 were expected (counting the line feed)")
        .arg(problem.line)
        .arg(problem.length)
        .arg(problem.expected);
}

QJsonObject toJson(const ScreeningModel &model, const QStringList &messages, bool parametersLoaded,
                   bool matricesLoaded)
{
    QJsonObject catalogues;
    for (Catalogue c : kAllCatalogues) {
        QJsonArray names;
        for (const QString &name : model.names(c))
            names.append(name);
        catalogues.insert(QLatin1String(catalogueKey(c)), names);
    }
    QJsonObject matrices;
    for (Matrix m : kAllMatrices) {
        const RelationMatrix &matrix = model.m_base[m];
        QJsonArray rows;
        for (int r = 0; r < matrix.rows(); ++r) {
            QString row(matrix.columns(), QLatin1Char('0'));
            for (int c = 0; c < matrix.columns(); ++c) {
                if (matrix.linked(r, c))
                    row[c] = QLatin1Char('1');
            }
            rows.append(row);
        }
        matrices.insert(QLatin1String(matrixKey(m)), rows);
    }
    QJsonObject root;
    root.insert(QStringLiteral("messages"), QJsonArray::fromStringList(messages));
    root.insert(QStringLiteral("parametersLoaded"), parametersLoaded);
    root.insert(QStringLiteral("matricesLoaded"), matricesLoaded);
    root.insert(QStringLiteral("catalogues"), catalogues);
    root.insert(QStringLiteral("matrices"), matrices);
    return root;
}

}  // namespace

int main(int argc, char **argv)
{
    ToolStreams::begin();
    bool json = false;
    QString directory = QStringLiteral(".");
    bool directoryGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return kExitLoaded;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0' && std::strcmp(argv[i], "--") != 0) {
            std::fprintf(stderr, "quendrel-check: unknown option %s\n", argv[i]);
            std::fputs(kUsage, stderr);
            return kExitUsage;
        } else if (!directoryGiven) {
            directory = QString::fromLocal8Bit(argv[i]);
            directoryGiven = true;
        } else {
            std::fputs("quendrel-check: only one directory can be checked at a time\n", stderr);
            std::fputs(kUsage, stderr);
            return kExitUsage;
        }
    }

    const QDir dir(directory);
    ConsoleDesktop desktop(json ? nullptr : stdout);
    ScreeningModel model;
    const bool parametersLoaded =
        LoadParameters(model, desktop, dir.filePath(QString::fromLatin1(kParameterFileName)));
    MatrixFileProblem problem;
    problem.line = 0;
    const bool matricesLoaded =
        LoadMatrices(model, desktop, dir.filePath(QString::fromLatin1(kMatrixFileName)), &problem);

    if (json) {
        const QByteArray text =
            QJsonDocument(toJson(model, desktop.messages(), parametersLoaded, matricesLoaded)).toJson();
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    } else {
        if (problem.line > 0)
            print(stdout, QStringLiteral("  %1\n").arg(describe(problem)));
        print(stdout, QStringLiteral("%1: %2\n")
                          .arg(QLatin1String(kParameterFileName),
                               parametersLoaded ? QStringLiteral("loaded") : QStringLiteral("not loaded")));
        for (Catalogue c : kAllCatalogues)
            print(stdout, QStringLiteral("  %1: %2 of %3 names\n")
                              .arg(QLatin1String(catalogueKey(c)))
                              .arg(nameCount(model, c))
                              .arg(capacity(c)));
        print(stdout, QStringLiteral("%1: %2\n")
                          .arg(QLatin1String(kMatrixFileName),
                               matricesLoaded ? QStringLiteral("loaded") : QStringLiteral("not loaded")));
        for (Matrix m : kAllMatrices)
            print(stdout, QStringLiteral("  %1: %2 links\n").arg(QLatin1String(matrixKey(m))).arg(linkCount(model.m_base[m])));
    }
    return ToolStreams::end("quendrel-check", parametersLoaded && matricesLoaded ? kExitLoaded : kExitNotLoaded);
}
