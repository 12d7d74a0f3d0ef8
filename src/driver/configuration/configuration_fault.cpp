/*
 * Finds the first hub in a configuration that cannot be used and describes it as a fault with its
 * line, cause and remedy. The search itself only returns the fault, so a caller may report it and
 * carry on; validateHubs instead passes it on to be thrown as a RunStop. An empty hub list yields
 * no fault.
 */
#include "driver/configuration/configuration_fault.h"

#include "driver/configuration/configuration_reader.h"
#include "scan/mail_tools.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::driver {

std::string placeAndWhat(const ConfigurationFault& fault) {
    if (fault.line == 0) return fault.what;
    std::string text = "line " + std::to_string(fault.line);
    if (!fault.key.empty()) text += ", " + fault.key;
    return text + ": " + fault.what;
}

void stopOnFault(const ConfigurationFault& fault) {
    RunStop stop{StopKind::FatalConfiguration, ErrorNumber::None, fault.message};
    // "bad format" says nothing of what is wrong; the duplicate message names
    // the hub id itself.
    if (fault.message == kBadFormatMessage) stop.explanation = placeAndWhat(fault);
    throw stop;
}

std::optional<ConfigurationFault> hubFault(const std::vector<HubEntry>& hubs) {
    for (std::size_t i = 0; i < hubs.size(); ++i) {
        const HubEntry& hub = hubs[i];
        // Hubs are counted from 1 in the texts, in the order of the list.
        const std::string number = "hub " + std::to_string(i + 1);
        auto fault = [&](std::string what, std::string fix) {
            return ConfigurationFault{
                hub.line, {}, std::move(what), std::move(fix), std::string(kBadFormatMessage)};
        };
        // Has to come before the mail tool lookup below, which uses the tool's entry without
        // testing for its absence.
        if (hub.logType == LogType::None)
            return fault(number + " has no LOGTYPE=",
                         "add a LOGTYPE= line naming its mail tool to the hub's block, below its "
                         "LOGFILE= line");
        // These tools' log lines are given to a hub by its id.
        if (scan::mailTool(hub.logType)->hubId == scan::HubIdUse::Required) {
            const std::string tool(scan::toolNameOf(hub));
            if (hub.hubId.empty())
                return fault(number + " (" + tool + ") has no HUBID=",
                             "add a HUBID= line to the hub's block");
            // Looks at all other hubs, later ones included, so the earlier of a pair is reported:
            // if hubs 1 and 3 clash, the fault carries the line of hub 1. Hubs of different tools
            // may share an id.
            for (std::size_t j = 0; j < hubs.size(); ++j)
                if (j != i && hubs[j].logType == hub.logType && hubs[j].hubId == hub.hubId)
                    return ConfigurationFault{
                        hub.line, "HUBID=",
                        number + " and hub " + std::to_string(j + 1) + " (" + tool +
                            ") both have HUBID=" + std::string(trimBlanks(hub.hubId)),
                        "give each hub of one mail tool its own HUBID=",
                        std::string(kDuplicateHubMessage) + hub.hubId};
        }
        if (hub.networkName.empty())
            return fault(number + " has no NETNAME=", "add a NETNAME= line to the hub's block");
    }
    return std::nullopt;
}

// Returns only when every hub has passed; otherwise the RunStop leaves through here.
void validateHubs(const std::vector<HubEntry>& hubs) {
    if (auto fault = hubFault(hubs)) stopOnFault(*fault);
}

}  // namespace kestral::driver
