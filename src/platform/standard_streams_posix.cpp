// Whether the standard streams are terminals, on a POSIX host.
#include <unistd.h>

#include "platform/terminal.h"

namespace kestral::platform {

bool isTerminal(StandardStream stream) {
    return isatty(stream == StandardStream::Input ? STDIN_FILENO : STDOUT_FILENO) != 0;
}

}  // namespace kestral::platform
