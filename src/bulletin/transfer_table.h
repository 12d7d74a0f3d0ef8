#pragma once
#include "bulletin/colour_set.h"
#include "bulletin/line_buffer.h"
#include "shared/run_context.h"

namespace kestral::bulletin {

// Stages the network last-transfer table: a heading, a rule, then per hub its
// last transfer (or "NO ACTIVITY") and its network name or the lines of its
// description file. Does not flush.
void appendTransferTable(RunContext& ctx, const ColourSet& colours, LineBuffer& buffer);

}  // namespace kestral::bulletin
