/*
 * Loads a folder's parameter file and then its matrix file into the model, calling both loaders
 * even if the first one fails. Each loader's result is recorded, along with the matrix file's path
 * and the problem with the matrix file's row.
 */
#include "formats/knowledgebasefolder.h"

#include "formats/parameterfile.h"

#include <QDir>

KnowledgeBaseLoad LoadKnowledgeBase(ScreeningModel &model, Desktop &desktop, const QString &directory)
{
    const QDir dir(directory);
    KnowledgeBaseLoad load;
    load.parametersLoaded = LoadParameters(model, desktop, dir.filePath(QString::fromLatin1(kParameterFileName)));
    load.matricesPath = dir.filePath(QString::fromLatin1(kMatrixFileName));
    load.matricesLoaded = LoadMatrices(model, desktop, load.matricesPath, &load.problem);
    return load;
}
