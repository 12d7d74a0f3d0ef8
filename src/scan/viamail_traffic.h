#pragma once
// The ViaMail traffic scan: messages added for this hub after its " (Qualified)"
// line, and messages extracted by the echomail scan.
#include <string_view>

#include "platform/line_reader.h"
#include "shared/run_context.h"

namespace kestral::scan {

// Counts the traffic of an open ViaMail log for the hub whose id text is given,
// read to its end, then turns the tool's first-log flag off: sent mail is taken
// from the first log only.
void countViaMailTraffic(RunContext& ctx, platform::LineReader& log, std::string_view hubId);

}  // namespace kestral::scan
