#pragma once
// The traffic scans of TNET, WILDMail and GOMail logs (the other tools' scans
// have headers of their own). Each reads the open log to its end and counts the
// messages of the runs dated in one of the four columns; the hub is ctx.currentHub.
#include "platform/line_reader.h"
#include "shared/run_context.h"

namespace kestral::scan {

// TNET: the import and export sections of the hub's runs.
void scanTnetTraffic(RunContext& ctx, platform::LineReader& log);  // tnet_traffic.cpp

// WILDMail: the hub's received mail; the sent mail of every hub from the first
// WILDMail log only.
void scanWildmailTraffic(RunContext& ctx, platform::LineReader& log);  // wildmail_traffic.cpp

// GOMail: the same split as WILDMail.
void scanGomailTraffic(RunContext& ctx, platform::LineReader& log);  // gomail_traffic.cpp

}  // namespace kestral::scan
