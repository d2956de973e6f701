#include "toolstreams.h"

#include <csignal>
#include <cstdio>

namespace ToolStreams {

namespace {
constexpr int kExitOutputLost = 1;
}

void begin()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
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
