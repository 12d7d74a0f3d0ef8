// The two scans of a hub, chosen by the tool that wrote its log.
#include "scan/hub_scan.h"

#include "scan/current_hub.h"
#include "scan/platinum_traffic.h"
#include "scan/traffic_log.h"
#include "scan/traffic_scans.h"
#include "scan/transfer_dates.h"
#include "scan/viamail_traffic.h"
#include "scan/wcgate_traffic.h"
#include "scan/wcuucp_traffic.h"

namespace kestral::scan {

void scanTransferDates(RunContext& ctx) {
    const LogType type = currentHubEntry(ctx).logType;
    if (type == LogType::None) return;  // no reader: the log is not even opened
    HubLog log(ctx);
    switch (type) {
        case LogType::Tnet:
            scanTnetTransferDates(ctx, log.reader);
            break;
        case LogType::Wildmail:
            scanWildmailTransferDates(ctx, log.reader);
            break;
        case LogType::PlatinumXpress:
            scanPlatinumTransferDates(ctx, log.reader);
            break;
        case LogType::ViaMail:
            scanViaMailTransferDates(ctx, log.reader);
            break;
        case LogType::GoMail:
            scanGomailTransferDates(ctx, log.reader);
            break;
        case LogType::WcUucp:
            scanWcuucpTransferDates(ctx, log.reader);
            break;
        case LogType::WcGateEcho:
            scanWcgateTransferDates(ctx, log.reader);
            break;
        case LogType::None:
            break;
    }
}

void scanTraffic(RunContext& ctx) {
    const HubEntry& hub = currentHubEntry(ctx);
    if (hub.logType == LogType::None) return;  // no reader: the log is not even opened
    // wcUUCP loads the conference names before it opens its log.
    if (hub.logType == LogType::WcUucp) {
        scanWcuucpTraffic(ctx);
        return;
    }
    HubLog log(ctx);
    switch (hub.logType) {
        case LogType::Tnet:
            scanTnetTraffic(ctx, log.reader);
            break;
        case LogType::Wildmail:
            scanWildmailTraffic(ctx, log.reader);
            break;
        case LogType::PlatinumXpress:
            countPlatinumTraffic(ctx, log.reader);
            break;
        case LogType::ViaMail:
            countViaMailTraffic(ctx, log.reader, hub.hubId);
            break;
        case LogType::GoMail:
            scanGomailTraffic(ctx, log.reader);
            break;
        case LogType::WcGateEcho:
            countWcGateTraffic(ctx, log.reader);
            break;
        case LogType::WcUucp:  // read above
        case LogType::None:
            break;
    }
}

}  // namespace kestral::scan
