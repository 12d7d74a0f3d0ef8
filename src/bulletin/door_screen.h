#pragma once
#include <string>

#include "shared/configuration.h"
#include "shared/run_context.h"

namespace kestral::bulletin {

// The welcome screen of a TOMCAT= (Tomcat) or WCMAIL= (wcMAIL) line: the door's
// picture or greeting, then a frame under the BBS name with the newest transfer
// and the messages received and sent on the most recent log date.
void writeDoorScreen(RunContext& ctx, const OutputSpec& line);

// The newest of the hubs' last transfers, "00000000:00" when none has one.
std::string newestTransfer(const RunContext& ctx);

}  // namespace kestral::bulletin
