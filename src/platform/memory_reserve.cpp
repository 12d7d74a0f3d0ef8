#include "platform/memory_reserve.h"

#include <cstdlib>
#include <new>

namespace kestral::platform {

namespace {

// Enough for the exception, the error report's texts and the screen's rows.
constexpr std::size_t kReserveBytes = 256 * 1024;

void* gReserve = nullptr;

// A failed allocation: the reserve goes back to the heap and the failure is
// raised at once, so the run ends in the report instead of going on without
// a reserve. Once the reserve is spent, operator new raises bad_alloc itself.
void onAllocationFailure() {
    if (gReserve == nullptr) {
        std::set_new_handler(nullptr);
        throw std::bad_alloc();
    }
    std::free(gReserve);
    gReserve = nullptr;
    throw std::bad_alloc();
}

}  // namespace

bool installMemoryReserve() {
    if (gReserve == nullptr) gReserve = std::malloc(kReserveBytes);
    std::set_new_handler(onAllocationFailure);
    return gReserve != nullptr;
}

}  // namespace kestral::platform
