#pragma once
// The writing phase: each output line handed to its writer.
#include <string>
#include <vector>

#include "driver/run/run_context.h"

namespace kestral::driver {

// Hands every output line to its writer, with the "Writing: " rows.
void runWritingPhase(RunContext& ctx);
// Its first step: the stop on an output that names one of the run's inputs.
void refuseOutputsOverInputs(RunContext& ctx, const std::vector<std::string>& lines);

}  // namespace kestral::driver
