// quendrel-check [--json] [DIR]: loads DIR/paras.txt and DIR/matrices.txt as
// the program does at start-up and tells what it found, for the people who
// maintain a knowledge base.

#include "checkarguments.h"
#include "consoledesktop.h"
#include "exchange/knowledgebasereview.h"
#include "formats/knowledgebasefolder.h"
#include "formats/matrixfile.h"
#include "formats/parameterfile.h"
#include "model/screeningmodel.h"
#include "toolstreams.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <optional>

namespace {

// Status 0 is returned only when both files loaded. A failure of either one gives 1.
constexpr int kExitLoaded = 0;
constexpr int kExitNotLoaded = 1;

// Counts only the non-empty names, so the summary compares filled slots with the catalogue's
// capacity. For example, the names "A", "", "B" count as 2.
int nameCount(const ScreeningModel &model, Catalogue c)
{
    int filled = 0;
    for (const QString &name : model.names(c))
        filled += name.isEmpty() ? 0 : 1;
    return filled;
}

// Names that the program's lists cannot tell apart.
QStringList nameWarnings(const ScreeningModel &model)
{
    QStringList warnings;
    // Only each finding's text is kept. Both the JSON and the plain summary print these texts as
    // warnings.
    for (const ReviewFinding &finding : KnowledgeBaseReview::indistinctNames(model))
        warnings << finding.text;
    return warnings;
}

// Builds the one object that --json prints. It holds the messages the desktop collected, both load
// flags, the name warnings, every catalogue's names (empty ones included) and every base matrix.
QJsonObject toJson(const ScreeningModel &model, const QStringList &messages, bool parametersLoaded, bool matricesLoaded)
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
        const RelationMatrix &matrix = model.baseMatrices()[m];
        QJsonArray rows;
        for (int r = 0; r < matrix.rows(); ++r) {
            // Each row becomes a string of '0' and '1', one character per column. For example, a
            // row of 4 columns linked at columns 1 and 3 reads "0101".
            QString row(matrix.columns(), QLatin1Char('0'));
            for (int c : matrix.linkedColumns(r))
                row[c] = QLatin1Char('1');
            rows.append(row);
        }
        matrices.insert(QLatin1String(matrixKey(m)), rows);
    }
    QJsonObject root;
    root.insert(QStringLiteral("messages"), QJsonArray::fromStringList(messages));
    root.insert(QStringLiteral("parametersLoaded"), parametersLoaded);
    root.insert(QStringLiteral("matricesLoaded"), matricesLoaded);
    root.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(nameWarnings(model)));
    root.insert(QStringLiteral("catalogues"), catalogues);
    root.insert(QStringLiteral("matrices"), matrices);
    return root;
}

}  // namespace

int main(int argc, char **argv)
{
    ToolStreams::begin();
    CheckArguments arguments;
    if (const std::optional<ToolCommandLine::Exit> exit = arguments.parse(ToolCommandLine::arguments(argc, argv)))
        return ToolStreams::end("quendrel-check", ToolCommandLine::finish(*exit));
    const bool json = arguments.json;

    // With --json nothing is echoed, so stdout carries only the JSON object. The messages are
    // still collected for it.
    ConsoleDesktop desktop(json ? nullptr : stdout);
    ScreeningModel model;
    // The loader reports through the desktop, so its messages go to the collected list and,
    // without --json, to stdout as they come.
    const KnowledgeBaseLoad load = LoadKnowledgeBase(model, desktop, arguments.directory);
    const bool parametersLoaded = load.parametersLoaded;
    const bool matricesLoaded = load.matricesLoaded;

    if (json) {
        const QByteArray text =
            QJsonDocument(toJson(model, desktop.messages(), parametersLoaded, matricesLoaded)).toJson();
        // Writes the JSON bytes to stdout directly rather than through ToolStreams::print.
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    } else {
        // Only a problem that has a line number above 0 is described. It is indented under the
        // messages, before the file summaries.
        if (load.problem.line > 0)
            ToolStreams::print(stdout, QStringLiteral("  %1\n").arg(describeMatrixFileProblem(load.problem)));
        ToolStreams::print(stdout,
                           QStringLiteral("%1: %2\n")
                               .arg(QLatin1String(kParameterFileName),
                                    parametersLoaded ? QStringLiteral("loaded") : QStringLiteral("not loaded")));
        // Prints one line per catalogue with the filled count against its capacity, for example "
        // name: 12 of 40 names".
        for (Catalogue c : kAllCatalogues)
            ToolStreams::print(stdout, QStringLiteral("  %1: %2 of %3 names\n")
                                           .arg(QLatin1String(catalogueKey(c)))
                                           .arg(nameCount(model, c))
                                           .arg(capacity(c)));
        for (const QString &warning : nameWarnings(model))
            ToolStreams::print(stdout, QStringLiteral("  warning: %1\n").arg(warning));
        ToolStreams::print(stdout, QStringLiteral("%1: %2\n")
                                       .arg(QLatin1String(kMatrixFileName),
                                            matricesLoaded ? QStringLiteral("loaded") : QStringLiteral("not loaded")));
        // Link counts are printed even when the matrix file did not load, showing what the model
        // holds then.
        for (Matrix m : kAllMatrices)
            ToolStreams::print(stdout, QStringLiteral("  %1: %2 links\n")
                                           .arg(QLatin1String(matrixKey(m)))
                                           .arg(model.baseMatrices()[m].linkCount()));
    }
    // The exit status depends only on whether both files loaded, not on the warnings or the
    // problem line printed above.
    return ToolStreams::end("quendrel-check", parametersLoaded && matricesLoaded ? kExitLoaded : kExitNotLoaded);
}
