// The process on Windows: its id.
#include <windows.h>

#include "platform/processes.h"

namespace kestral::platform {

long currentProcessId() {
    return static_cast<long>(GetCurrentProcessId());
}

}  // namespace kestral::platform
