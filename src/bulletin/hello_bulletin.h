#pragma once
#include "shared/configuration.h"
#include "shared/run_context.h"

namespace kestral::bulletin {

// The short bulletin of a HELLO= line: the title, the last-transfer table, the
// messages received and sent on the most recent log date and, when the traffic
// summary's number is known, a pointer to it.
void writeHelloBulletin(RunContext& ctx, const OutputSpec& line);

}  // namespace kestral::bulletin
