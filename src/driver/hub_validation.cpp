#include <string>

#include "driver/configuration_reader.h"
#include "shared/run_stop.h"

namespace kestral::driver {

void validateHubs(RunContext& ctx) {
    const auto& hubs = ctx.config.hubs;
    for (std::size_t i = 0; i < hubs.size(); ++i) {
        const HubEntry& hub = hubs[i];
        if (hub.logType == LogType::None) stopFatalConfiguration(kBadFormatMessage);
        // These tools' log lines are given to a hub by its id.
        bool needsId = hub.logType == LogType::Tnet || hub.logType == LogType::Wildmail ||
                       hub.logType == LogType::ViaMail || hub.logType == LogType::GoMail;
        if (needsId) {
            if (hub.hubId.empty()) stopFatalConfiguration(kBadFormatMessage);
            for (std::size_t j = 0; j < hubs.size(); ++j)
                if (j != i && hubs[j].logType == hub.logType && hubs[j].hubId == hub.hubId)
                    stopFatalConfiguration(std::string(kDuplicateHubMessage) + hub.hubId);
        }
        if (hub.networkName.empty()) stopFatalConfiguration(kBadFormatMessage);
    }
}

}  // namespace kestral::driver
