// The two scans of a hub, chosen by the tool that wrote its log.
#include "scan/hub_scan.h"

#include "scan/mail_tools.h"

namespace kestral::scan {

bool hubLogIsRead(const HubEntry& hub) {
    return mailTool(hub.logType) != nullptr;
}

void scanTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log) {
    if (const MailTool* tool = mailTool(hub.logType)) tool->transferDates(ctx, hub, log);
}

void scanTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log) {
    prepareTraffic(ctx, hub);
    scanPreparedTraffic(ctx, hub, log);
}

void prepareTraffic(const ScanContext& ctx, const HubEntry& hub) {
    const MailTool* tool = mailTool(hub.logType);
    // wcUUCP loads the conference names before it reads its log.
    if (tool != nullptr && tool->beforeTraffic != nullptr) tool->beforeTraffic(ctx);
}

void scanPreparedTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log) {
    if (const MailTool* tool = mailTool(hub.logType)) tool->traffic(ctx, hub, log);
}

}  // namespace kestral::scan
