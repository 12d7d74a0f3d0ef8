#pragma once
#include "shared/configuration.h"
#include "shared/run_context.h"

namespace kestral::bulletin {

// The detailed bulletin of a BULLETIN= line: the BBS name box, the last-transfer
// table, one row per conference with traffic over the four date columns, the
// automated-response and forwarding rows when seen, and the daily totals.
void writeTrafficSummary(RunContext& ctx, const OutputSpec& line);

}  // namespace kestral::bulletin
