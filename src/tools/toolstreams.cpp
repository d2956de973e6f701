#include "toolstreams.h"

#include "toolplatform.h"

#include <cstdio>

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
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: standard output could not be written\n", tool);
        return kExitOutputLost;
    }
    return status;
}

}  // namespace ToolStreams
