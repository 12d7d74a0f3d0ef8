#pragma once

#include "driver/run/run_context.h"
#include "shared/run_stop.h"

namespace kestral::driver {

// The whole run, from MAKEWILD.DAT to the completion message. Ends early only
// by throwing RunStop.
void runKestral(RunContext& ctx);

// The end of a run that came to its normal end: the screen as the program leaves it.
ExitStatus finishRun(RunContext& ctx);

// The report of a stopped run, after the files it still holds open are
// closed; gives the exit status.
ExitStatus reportStoppedRun(RunContext& ctx, const RunStop& stop);

}  // namespace kestral::driver
