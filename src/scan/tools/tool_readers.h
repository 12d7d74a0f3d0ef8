#pragma once
// The readers of each mail tool's log, one file of src/scan/tools a tool; the
// mail-tool table (scan/mail_tools.cpp) gives each tool's row its readers.
//
// A traffic scanner reads the open log of the hub to its end and counts the
// messages of the runs dated in one of the four columns; a tool whose sent
// mail is read from its first log only turns its first-log flag off when done.
// A transfer-date reader reads the open log to its end, files every
// transfer's date into the latest dates and leaves the last transfer of the
// file in the hub's lastTransfer (yymmdd followed by the time).
#include <string>
#include <string_view>

#include "platform/text/line_reader.h"
#include "scan/scan_context.h"
#include "scan/scan_state.h"
#include "shared/configuration.h"

namespace kestral::scan {

// The line reader's names, which every tool's readers use.
using platform::LineFilter;
using platform::lineFilter;
using platform::LineReader;
using platform::TextPlace;

// TNET: the import and export sections of the hub's runs.
void scanTnetTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);
void scanTnetTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);
// A TNET log names the hub of the runs that follow on a "Hub name:" line. The
// name (from the 11th character on, upper-cased, blanks trimmed) with one blank
// on each side is compared with the hub id, which is held in that form. The
// comparison is made in place, without a copy, so a "Hub name:" line of any
// length costs no memory of its own.
bool tnetHubNameIs(std::string_view line, std::string_view hubId);

// WILDMail: the hub's received mail; the sent mail of every hub from the first
// WILDMail log only.
void scanWildmailTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);
// Ends the run when the log was written by WILDMail 4 or older.
void scanWildmailTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);
void takeWildmailState(ScanState& into, const ScanState& from);
void assumeWildmailState(ScanState& state);
bool wildmailStateHolds(const ScanState& run);

// Platinum Xpress: tosser sections (mail received, one line per message) and
// scanner sections (mail sent, with counts, from the first log only).
void scanPlatinumTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);
void scanPlatinumTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);
void takePlatinumState(ScanState& into, const ScanState& from);
void assumePlatinumState(ScanState& state);
bool platinumStateHolds(const ScanState& run);

// ViaMail: messages added for this hub after its " (Qualified)" line, and
// messages extracted by the echomail scan (from the first log only).
void scanViamailTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);
void scanViamailTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);
// The yymmdd date of a ViaMail date header ("---- ...  Mon 15 Apr 96"), or
// false when the header names no month or a day outside 1 to 31.
bool viamailHeaderDate(std::string_view header, std::string& date);

// GOMail: the same split as WILDMail.
void scanGomailTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);
// Ends the run when the log was written by a GOMail older than the 92- releases.
void scanGomailTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);
void takeGomailState(ScanState& into, const ScanState& from);
void assumeGomailState(ScanState& state);
bool gomailStateHolds(const ScanState& run);

// wcUUCP: conferences named in the log are found by their CONFDESC.DAT names,
// which prepareWcuucpTraffic loads before the log is opened.
void prepareWcuucpTraffic(const ScanContext& ctx);
void scanWcuucpTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);
void scanWcuucpTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);

// wcGATE and wcECHO: import runs (messages imported, automated information
// responses, messages forwarded to downline nodes) and export runs.
void scanWcgateTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);
void scanWcgateTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);

}  // namespace kestral::scan
