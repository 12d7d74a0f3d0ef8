#include "platform/memory_reserve.h"

#include <new>

namespace kestral::platform {

namespace {

// Enough for the exception, the error report's texts and the screen's rows.
constexpr std::size_t kReserveBytes = 256 * 1024;
constexpr std::size_t kPage = 4096;

// Never touched: its pages are the host's to give back, not the heap's.
alignas(kPage) char gReserve[kReserveBytes];
bool gReserveSpent = false;

// A failed allocation: the reserve goes back to the host and the failure is
// raised at once, so the run ends in the report instead of going on without
// a reserve. Once the reserve is spent, operator new raises bad_alloc itself.
void onAllocationFailure() {
    if (gReserveSpent) {
        std::set_new_handler(nullptr);
        throw std::bad_alloc();
    }
    gReserveSpent = true;
    giveBackToHost(gReserve, sizeof gReserve);
    throw std::bad_alloc();
}

}  // namespace

void installMemoryReserve() {
    std::set_new_handler(onAllocationFailure);
}

}  // namespace kestral::platform
