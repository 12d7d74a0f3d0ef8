// The process on a POSIX host: its pid.
#include <unistd.h>

#include "platform/processes.h"

namespace kestral::platform {

long currentProcessId() {
    return static_cast<long>(::getpid());
}

}  // namespace kestral::platform
