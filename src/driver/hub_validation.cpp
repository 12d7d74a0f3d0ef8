/*
 * Checks the hubs in file order once all lines are read, since a hub's type, id and name may come
 * in any order after its LOGFILE= line.
 */
#include <string>

#include "driver/configuration_reader.h"
#include "scan/mail_tools.h"
#include "shared/run_stop.h"

namespace kestral::driver {

void validateHubs(const std::vector<HubEntry>& hubs) {
    for (std::size_t i = 0; i < hubs.size(); ++i) {
        const HubEntry& hub = hubs[i];
        if (hub.logType == LogType::None) stopFatalConfiguration(kBadFormatMessage);
        // These tools' log lines are given to a hub by its id.
        if (scan::mailTool(hub.logType)->hubId == scan::HubIdUse::Required) {
            if (hub.hubId.empty()) stopFatalConfiguration(kBadFormatMessage);
            // The same id under another log type is allowed. Later hubs are compared too, so a
            // duplicate at 0 and 2 stops the run before hub 1 is checked.
            for (std::size_t j = 0; j < hubs.size(); ++j)
                if (j != i && hubs[j].logType == hub.logType && hubs[j].hubId == hub.hubId)
                    stopFatalConfiguration(std::string(kDuplicateHubMessage) + hub.hubId);
        }
        if (hub.networkName.empty()) stopFatalConfiguration(kBadFormatMessage);
    }
}

}  // namespace kestral::driver
