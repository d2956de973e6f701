/*
 * On POSIX systems arguments are decoded with QFile::decodeName, SIGXFSZ is ignored so that an
 * oversized write fails instead of ending the process, and Qt's offscreen platform does the
 * drawing.
 */
#include "toolplatform.h"

#include <QFile>

#include <csignal>

namespace ToolPlatform {

QStringList arguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

void prepareStandardStreams()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void prepareStreamsOfAWindowedProgram()
{
    prepareStandardStreams();
}

QStringList drawingPlatformArguments()
{
    return {QStringLiteral("-platform"), QStringLiteral("offscreen")};
}

}  // namespace ToolPlatform
