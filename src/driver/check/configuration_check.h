#pragma once
// kestral --check: everything a run does up to the bulletins, reading only,
// then a report on standard output instead of the bulletins.
#include "driver/run/run_context.h"
#include "shared/run_stop.h"

namespace kestral::driver {

// Locates and reads MAKEWILD.DAT, CONFDESC.DAT and the configuration file
// (named by ctx.commandTail, as a run takes it), runs both log passes, looks at
// every output's folder, and prints the report. Writes no file, never waits,
// draws no screen. Success when nothing was found that the run would stop on
// or that would write where it must not; CheckFoundProblems otherwise.
ExitStatus runConfigurationCheck(RunContext& ctx);

}  // namespace kestral::driver
