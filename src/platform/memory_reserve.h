#pragma once
// Running out of memory ends the run in the error report (error 7) rather than
// in an abort: a reserve block taken at start-up is given back the moment an
// allocation fails, so that the failure itself, and the report it leads to,
// still find the little memory they need.

namespace kestral::platform {

// Takes the reserve and makes every failed allocation from now on give it back
// and raise std::bad_alloc. False when not even the reserve could be had.
bool installMemoryReserve();

}  // namespace kestral::platform
