#include <windows.h>

#include "platform/processors.h"

namespace kestral::platform {

// The processors of every group the process may run on.
int processorCount() {
    const DWORD count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    return count == 0 ? 1 : static_cast<int>(count);
}

}  // namespace kestral::platform
