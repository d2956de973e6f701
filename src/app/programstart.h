#pragma once

#include <functional>

class QuendrelApplication;

// The desktop program from its command line to the end of its message loop:
// the arguments are read first, so that --help, --version and a usage error
// end it before any window, with no display needed; then the application
// object, the start-up (QuendrelApplication::InitInstance) and the message loop.
// `started`, when given, is called between the start-up and the message loop:
// a test's driver steps in there.
int RunProgram(int argc, char **argv, const std::function<void(QuendrelApplication &)> &started = nullptr);
