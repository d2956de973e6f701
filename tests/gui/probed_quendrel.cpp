// The desktop program with the start-up probe installed (see StartupProbe):
//   probed_quendrel [ARGUMENT...]              prints the time of the first paint
//   probed_quendrel --screenshot FILE [ARGUMENT...]   saves pictures of it
//   probed_quendrel --screenshot-screen FILE [ARGUMENT...]   the same, of the
//                                                     whole screen
// Any other argument goes to the program, which reads it as its command line.

#include "programstart.h"
#include "quendrelapplication.h"
#include "startupprobe.h"

#include <QString>

#include <cstring>
#include <vector>

int main(int argc, char **argv)
{
    std::vector<char *> arguments(argv, argv + argc);
    QString screenshot;
    bool wholeScreen = false;
    if (arguments.size() >= 3 &&
        (std::strcmp(arguments[1], "--screenshot") == 0 || std::strcmp(arguments[1], "--screenshot-screen") == 0)) {
        wholeScreen = std::strcmp(arguments[1], "--screenshot-screen") == 0;
        screenshot = QString::fromLocal8Bit(arguments[2]);
        arguments.erase(arguments.begin() + 1, arguments.begin() + 3);
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    StartupProbe probe(screenshot, wholeScreen);
    return RunProgram(count, arguments.data());
}
