#pragma once
// The log passes on worker threads, each hub's scan ahead of its turn and its
// results taken in hub order (driver/passes/log_passes_ahead.cpp).
#include <cstddef>

#include "driver/run/run_context.h"

namespace kestral::driver {

// Both passes on up to `threads` workers: the same screen, results and stop
// as the passes one hub after the other.
void runPassesAhead(RunContext& ctx, std::size_t threads);

}  // namespace kestral::driver
