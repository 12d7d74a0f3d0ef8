#pragma once
// The wcGATE and wcECHO traffic scan: import runs (messages imported, automated
// information responses, messages forwarded to downline nodes) and export runs.
#include "platform/line_reader.h"
#include "shared/run_context.h"

namespace kestral::scan {

// Counts the traffic of an open wcGATE or wcECHO log, read to its end.
void countWcGateTraffic(RunContext& ctx, platform::LineReader& log);

}  // namespace kestral::scan
