#pragma once
// The transfer-date scan of one hub's log, one reader per mail tool. Each
// reads the open log to its end, files every transfer's date into the latest
// dates and leaves the last transfer of the file in the hub's lastTransfer
// (yymmdd followed by the time). The hub is ctx.currentHub.
#include <string>
#include <string_view>

#include "platform/line_reader.h"
#include "shared/run_context.h"

namespace kestral::scan {

void scanTnetTransferDates(RunContext& ctx, platform::LineReader& log);
// Ends the run when the log was written by WILDMail 4 or older.
void scanWildmailTransferDates(RunContext& ctx, platform::LineReader& log);
void scanPlatinumTransferDates(RunContext& ctx, platform::LineReader& log);
void scanViaMailTransferDates(RunContext& ctx, platform::LineReader& log);
// Ends the run when the log was written by a GOMail older than the 92- releases.
void scanGomailTransferDates(RunContext& ctx, platform::LineReader& log);
void scanWcuucpTransferDates(RunContext& ctx, platform::LineReader& log);
void scanWcgateTransferDates(RunContext& ctx, platform::LineReader& log);

// The yymmdd date of a ViaMail date header ("---- ...  Mon 15 Apr 96"), or
// false when the header names no month or a day outside 1 to 31.
bool viaMailHeaderDate(std::string_view header, std::string& date);

}  // namespace kestral::scan
