#include <new>
#include <stdexcept>

#include "console/run_end.h"

namespace kestral::console {

// A failure no part of the run tested for itself still ends in the error
// report, with the number of its kind: out of memory 7, out of text space 14,
// index out of range 9, arithmetic overflow 6, anything else 5.
int errorNumberOfException(const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return 7;
    if (dynamic_cast<const std::length_error*>(&failure)) return 14;
    if (dynamic_cast<const std::out_of_range*>(&failure)) return 9;
    if (dynamic_cast<const std::overflow_error*>(&failure)) return 6;
    return 5;
}

}  // namespace kestral::console
