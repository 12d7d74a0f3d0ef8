#pragma once
// Finding and reading the run's configuration.
#include "driver/run/run_context.h"

namespace kestral::driver {

// Finds the configuration file and CONFDESC.DAT, reads and validates the configuration.
void locateAndReadConfiguration(RunContext& ctx);
// Its first two steps: ctx.configFileName (and how it was found) from the
// command tail; CONFDESC.DAT in the home directory, or the fatal message.
void locateConfiguration(RunContext& ctx);
void requireConfdesc(RunContext& ctx);

}  // namespace kestral::driver
