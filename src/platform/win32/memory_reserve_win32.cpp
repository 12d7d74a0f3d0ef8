// The memory reserve on Windows: its pages marked as no longer needed, so
// that the system takes back the memory behind them (the commitment of a
// program's own image stays with it).
#include <windows.h>

#include "platform/memory_reserve.h"

namespace kestral::platform {

void giveBackToHost(void* pages, std::size_t size) {
    VirtualAlloc(pages, size, MEM_RESET, PAGE_READWRITE);
}

}  // namespace kestral::platform
