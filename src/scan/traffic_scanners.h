#pragma once
// The traffic scanners, one per mail tool. Each reads the open log of the hub
// to its end and counts the messages of the runs dated in one of the four
// columns; a tool whose sent mail is read from its first log only turns its
// first-log flag off when done.
#include "platform/line_reader.h"
#include "scan/scan_context.h"
#include "shared/configuration.h"

namespace kestral::scan {

// TNET: the import and export sections of the hub's runs.
void scanTnetTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);

// WILDMail: the hub's received mail; the sent mail of every hub from the first
// WILDMail log only.
void scanWildmailTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);

// Platinum Xpress: tosser sections (mail received, one line per message) and
// scanner sections (mail sent, with counts, from the first log only).
void scanPlatinumTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);

// ViaMail: messages added for this hub after its " (Qualified)" line, and
// messages extracted by the echomail scan (from the first log only).
void scanViamailTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);

// GOMail: the same split as WILDMail.
void scanGomailTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);

// wcUUCP: conferences named in the log are found by their CONFDESC.DAT names,
// which prepareWcuucpTraffic loads before the log is opened.
void prepareWcuucpTraffic(const ScanContext& ctx);
void scanWcuucpTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);

// wcGATE and wcECHO: import runs (messages imported, automated information
// responses, messages forwarded to downline nodes) and export runs.
void scanWcgateTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);

}  // namespace kestral::scan
