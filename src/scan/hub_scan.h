#pragma once
// The two scans of a hub's log the run driver calls, each by the mail tool
// that wrote the log.
#include "scan/scan_context.h"
#include "shared/configuration.h"

namespace kestral::scan {

// Transfer-date scan of a hub whose log exists.
void scanTransferDates(const ScanContext& ctx, HubEntry& hub);

// Traffic scan of a hub whose log exists.
void scanTraffic(const ScanContext& ctx, const HubEntry& hub);

}  // namespace kestral::scan
