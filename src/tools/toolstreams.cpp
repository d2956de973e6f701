/*
 * begin prepares the streams through ToolPlatform, and print converts text to the locale's
 * encoding. end flushes standard output and gives 1 in place of the status if any of it was lost.
 */
#include "toolstreams.h"

#include "toolplatform.h"

namespace ToolStreams {

namespace {
constexpr int kExitOutputLost = 1;
}

void begin()
{
    ToolPlatform::prepareStandardStreams();
}

int end(const char *tool, int status)
{
    // ferror also catches a write that failed earlier, which a successful final flush alone would
    // not report.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: standard output could not be written\n", tool);
        return kExitOutputLost;
    }
    return status;
}

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

void printLine(FILE *stream, const QString &text)
{
    print(stream, text);
    std::fputc('\n', stream);
}

}  // namespace ToolStreams
