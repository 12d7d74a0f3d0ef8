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

bool hubLogIsRead(const RunContext& ctx) {
    return ctx.config.hubs.at(static_cast<std::size_t>(ctx.currentHub - 1)).logType !=
           LogType::None;
}

void scanTransferDates(RunContext& ctx, platform::LineReader& log) {
    const LogType type = currentHubEntry(ctx).logType;
    switch (type) {
        case LogType::Tnet:
            scanTnetTransferDates(ctx, log);
            break;
        case LogType::Wildmail:
            scanWildmailTransferDates(ctx, log);
            break;
        case LogType::PlatinumXpress:
            scanPlatinumTransferDates(ctx, log);
            break;
        case LogType::ViaMail:
            scanViaMailTransferDates(ctx, log);
            break;
        case LogType::GoMail:
            scanGomailTransferDates(ctx, log);
            break;
        case LogType::WcUucp:
            scanWcuucpTransferDates(ctx, log);
            break;
        case LogType::WcGateEcho:
            scanWcgateTransferDates(ctx, log);
            break;
        case LogType::None:
            break;
    }
}

void scanTraffic(RunContext& ctx, platform::LineReader& log) {
    const HubEntry& hub = currentHubEntry(ctx);
    switch (hub.logType) {
        case LogType::Tnet:
            scanTnetTraffic(ctx, log);
            break;
        case LogType::Wildmail:
            scanWildmailTraffic(ctx, log);
            break;
        case LogType::PlatinumXpress:
            countPlatinumTraffic(ctx, log);
            break;
        case LogType::ViaMail:
            countViaMailTraffic(ctx, log, hub.hubId);
            break;
        case LogType::GoMail:
            scanGomailTraffic(ctx, log);
            break;
        case LogType::WcGateEcho:
            countWcGateTraffic(ctx, log);
            break;
        case LogType::WcUucp:
            scanWcuucpTraffic(ctx, log);
            break;
        case LogType::None:
            break;
    }
}

}  // namespace kestral::scan
