#include <sched.h>

#include <thread>

#include "platform/processors.h"

namespace kestral::platform {

// The processors of the process's affinity mask, which a container or
// taskset may hold below the machine's.
int processorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : static_cast<int>(count);
}

}  // namespace kestral::platform
