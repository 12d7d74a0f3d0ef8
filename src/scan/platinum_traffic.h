#pragma once
// The Platinum Xpress traffic scan: tosser sections (mail received, one line per
// message) and scanner sections (mail sent, with counts) of the dated runs.
#include "platform/line_reader.h"
#include "shared/run_context.h"

namespace kestral::scan {

// Counts the traffic of an open Platinum Xpress log, read to its end, then turns
// the tool's first-log flag off: sent mail is taken from the first log only.
void countPlatinumTraffic(RunContext& ctx, platform::LineReader& log);

}  // namespace kestral::scan
