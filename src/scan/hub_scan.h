#pragma once
// The two scans of a hub's log the run driver calls, each by the mail tool
// that wrote the log.
#include "platform/text/line_reader.h"
#include "scan/scan_context.h"
#include "shared/configuration.h"

namespace kestral::scan {

// Whether the scans of a hub read its log at all: a hub without a log type
// has no reader, and its log is not even opened.
bool hubLogIsRead(const HubEntry& hub);

// Transfer-date scan of a hub, from its log open at its start.
void scanTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log);

// Traffic scan of a hub, from its log open at its start (the same open file
// the transfer-date scan read, so both see one version of it).
void scanTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);

// The two steps of it on their own: what the tool reads before its log (the
// wcUUCP conference names), and the log read after that.
void prepareTraffic(const ScanContext& ctx, const HubEntry& hub);
void scanPreparedTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log);

}  // namespace kestral::scan
