// The standard streams on a POSIX host: terminals by isatty, the terminal
// device and its foreground process group; bytes and ANSI colours written as
// they are.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/standard_streams.h"

namespace kestral::platform {

bool isTerminal(StandardStream stream) {
    switch (stream) {
        case StandardStream::Input:
            return isatty(STDIN_FILENO) != 0;
        case StandardStream::Output:
            return isatty(STDOUT_FILENO) != 0;
        case StandardStream::Error:
            break;
    }
    return isatty(STDERR_FILENO) != 0;
}

bool keyboardOnDisplay() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return false;
    struct stat input {};
    struct stat output {};
    if (fstat(STDIN_FILENO, &input) != 0 || fstat(STDOUT_FILENO, &output) != 0) return false;
    if (!S_ISCHR(input.st_mode) || input.st_rdev != output.st_rdev) return false;
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

void passStandardStreamsAsBytes() {}

bool writeStyledOutput(std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

}  // namespace kestral::platform
