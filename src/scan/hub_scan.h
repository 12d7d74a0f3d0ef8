#pragma once
// The two scans of a hub's log the run driver calls, each by the mail tool
// that wrote the log.
#include "scan/scan_context.h"
#include "shared/configuration.h"

namespace kestral::scan {

// Transfer-date scan of a hub whose log exists.
void scanTransferDates(const ScanContext& ctx, HubEntry& hub);

// Traffic scan of a hub whose log exists: the tool's preparation, then its log.
void scanTraffic(const ScanContext& ctx, const HubEntry& hub);

// The two steps of it on their own: what the tool reads before its log (the
// wcUUCP conference names), and the log read after that.
void prepareTraffic(const ScanContext& ctx, const HubEntry& hub);
void scanPreparedTraffic(const ScanContext& ctx, const HubEntry& hub);

}  // namespace kestral::scan
