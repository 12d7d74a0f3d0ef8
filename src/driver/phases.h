#pragma once
// The phases of a run, each in a file of its own.
#include "driver/run_context.h"

namespace kestral::driver {

// Finds the configuration file and CONFDESC.DAT, reads and validates the configuration.
void locateAndReadConfiguration(RunContext& ctx);  // driver/configuration_phase.cpp

// The transfer-date pass, the column dates, the traffic pass.
void runLogPasses(RunContext& ctx);  // driver/log_passes.cpp

// Hands every output line to its writer, with the "Writing: " rows.
void runWritingPhase(RunContext& ctx);  // driver/writing_phase.cpp

}  // namespace kestral::driver
