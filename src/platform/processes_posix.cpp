// Processes on a POSIX host: the pid, and signal 0 to ask after another.
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/processes.h"

namespace kestral::platform {

long currentProcessId() {
    return static_cast<long>(::getpid());
}

bool processIsGone(long processId) {
    if (processId <= 0) return false;
    return ::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
}

}  // namespace kestral::platform
