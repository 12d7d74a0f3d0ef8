#pragma once
// Running out of memory ends the run in the error report (error 7) rather than
// in an abort: a reserve that is part of the program's own image (so a
// program that could be loaded has it) is given back to the host the moment
// an allocation fails, so that the failure itself, and the report it leads
// to, still find the little memory they need.
#include <cstddef>

namespace kestral::platform {

// Makes every failed allocation from now on give the reserve back (the first
// time) and raise std::bad_alloc.
void installMemoryReserve();

// The host's half, in memory_reserve_posix.cpp and its twins: the pages of
// the reserve handed back to the host, to be had again by any allocation.
void giveBackToHost(void* pages, std::size_t size);

}  // namespace kestral::platform
