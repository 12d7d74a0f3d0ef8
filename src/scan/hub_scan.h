#pragma once
// The two per-hub scans the run driver calls, dispatched on the hub's log type.
#include "platform/line_reader.h"
#include "shared/run_context.h"

namespace kestral::scan {

// Whether the scans of a hub read its log at all: a hub without a log type
// has no reader, and its log is not even opened.
bool hubLogIsRead(const RunContext& ctx);

// Transfer-date scan of hub ctx.currentHub, from its log open at its start.
void scanTransferDates(RunContext& ctx, platform::LineReader& log);

// Traffic scan of hub ctx.currentHub, from its log open at its start (the
// same open file the transfer-date scan read, so both see one version of it).
void scanTraffic(RunContext& ctx, platform::LineReader& log);

}  // namespace kestral::scan
