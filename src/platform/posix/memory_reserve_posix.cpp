// The memory reserve on a POSIX host: its pages unmapped, which frees their
// share of the address space (the limit that ulimit -v sets) for the heap.
#include <sys/mman.h>

#include "platform/memory_reserve.h"

namespace kestral::platform {

void giveBackToHost(void* pages, std::size_t size) {
    ::munmap(pages, size);
}

}  // namespace kestral::platform
