/*
 * Picks the knowledge base folder by a fixed order of rules and reports which rule chose it. A
 * folder counts when it holds the parameter file or the matrix file as a regular file.
 */
#include "knowledgebasechoice.h"

#include "formats/matrixfile.h"
#include "formats/parameterfile.h"

#include <QDir>
#include <QFileInfo>

bool KnowledgeBaseChoice::holdsKnowledgeBase(const QString &folder)
{
    const QDir dir(folder);
    return QFileInfo(dir.filePath(QString::fromLatin1(kParameterFileName))).isFile() ||
           QFileInfo(dir.filePath(QString::fromLatin1(kMatrixFileName))).isFile();
}

QString KnowledgeBaseChoice::installedFolder(const QString &programFolder)
{
    // The build tells the path from the programs' folder to the data folder
    // of the same install prefix.
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(QUENDREL_KNOWLEDGE_BASE_FROM_PROGRAM)));
}

KnowledgeBaseChoice KnowledgeBaseChoice::choose(const std::optional<QString> &given, const QString &currentFolder,
                                                const QString &programFolder)
{
    // A given folder is taken without checking for files.
    if (given)
        return {QDir(*given).absolutePath(), Source::Given};
    const QString current = QDir(currentFolder).absolutePath();
    if (holdsKnowledgeBase(current))
        return {current, Source::CurrentFolder};
    const QString installed = installedFolder(programFolder);
    // An empty program folder is skipped, since the installed path would then resolve from the
    // current folder.
    if (!programFolder.isEmpty() && holdsKnowledgeBase(installed))
        return {installed, Source::Installed};
    return {current, Source::CurrentFolder};
}
