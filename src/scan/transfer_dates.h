#pragma once
// The transfer-date scan of one hub's log, one reader per mail tool. Each
// reads the open log to its end, files every transfer's date into the latest
// dates and leaves the last transfer of the file in the hub's lastTransfer
// (yymmdd followed by the time).
#include <string>
#include <string_view>

#include "platform/line_reader.h"
#include "scan/scan_context.h"
#include "shared/configuration.h"

namespace kestral::scan {

void scanTnetTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);
// Ends the run when the log was written by WILDMail 4 or older.
void scanWildmailTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);
void scanPlatinumTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);
void scanViamailTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);
// Ends the run when the log was written by a GOMail older than the 92- releases.
void scanGomailTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);
void scanWcuucpTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);
void scanWcgateTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);

// The yymmdd date of a ViaMail date header ("---- ...  Mon 15 Apr 96"), or
// false when the header names no month or a day outside 1 to 31.
bool viamailHeaderDate(std::string_view header, std::string& date);

}  // namespace kestral::scan
