// The two scans of a hub, chosen by the tool that wrote its log.
#include "scan/hub_scan.h"

#include "scan/mail_tools.h"
#include "scan/traffic_log.h"

namespace kestral::scan {

void scanTransferDates(const ScanContext& ctx, HubEntry& hub) {
    const MailTool* tool = mailTool(hub.logType);
    if (tool == nullptr) return;  // no reader: the log is not even opened
    HubLog log(ctx.host.drives, hub);
    tool->transferDates(ctx, hub, log.reader);
}

void scanTraffic(const ScanContext& ctx, const HubEntry& hub) {
    const MailTool* tool = mailTool(hub.logType);
    if (tool == nullptr) return;  // no reader: the log is not even opened
    // wcUUCP loads the conference names before it opens its log.
    if (tool->beforeTraffic != nullptr) tool->beforeTraffic(ctx);
    HubLog log(ctx.host.drives, hub);
    tool->traffic(ctx, hub, log.reader);
}

}  // namespace kestral::scan
