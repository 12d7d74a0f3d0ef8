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
    switch (currentHubEntry(ctx).logType) {
        case LogType::Tnet: {
            HubLog log(ctx);
            scanTnetTraffic(ctx, log.reader);
            break;
        }
        case LogType::Wildmail: {
            HubLog log(ctx);
            scanWildmailTraffic(ctx, log.reader);
            break;
        }
        case LogType::GoMail: {
            HubLog log(ctx);
            scanGomailTraffic(ctx, log.reader);
            break;
        }
        // These open their logs themselves (wcUUCP loads the conference names first).
        case LogType::PlatinumXpress:
            scanPlatinumTraffic(ctx);
            break;
        case LogType::ViaMail:
            scanViaMailTraffic(ctx);
            break;
        case LogType::WcUucp:
            scanWcuucpTraffic(ctx);
            break;
        case LogType::WcGateEcho:
            scanWcGateTraffic(ctx);
            break;
        case LogType::None:
            break;
    }
}

}  // namespace kestral::scan
