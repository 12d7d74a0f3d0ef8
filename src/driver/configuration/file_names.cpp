/*
 * Gathers the file names that the configuration's output lines and hubs give, and picks out the
 * unusable ones. badFileNames does the collecting and changes nothing; refuseBadFileNames runs the
 * same collection and stops the run when the list is not empty.
 */
#include "driver/configuration/file_names.h"

#include "bulletin/output_kinds.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {}  // namespace

std::optional<std::string> outputFileName(std::string_view line) {
    auto request = bulletin::outputRequestOf(line);
    if (!request) return std::nullopt;
    return request->fileName;
}

bool isBadFileName(std::string_view name) {
    return name.empty() || name.find_first_of("*?") != std::string_view::npos ||
           hasControlBytes(name);
}

std::vector<BadFileName> badFileNames(const Configuration& config) {
    std::vector<BadFileName> bad;
    for (std::size_t i = 0; i < config.outputs.size(); ++i) {
        const auto name = outputFileName(config.outputs[i]);
        // A line without a request has no name to judge. A request whose name is empty does count
        // as bad, unlike an empty LOGFILE= value below.
        if (!name || !isBadFileName(*name)) continue;
        const bulletin::OutputKind* kind = bulletin::outputKindOf(config.outputs[i]);
        bad.push_back({kind ? std::string(kind->key) : std::string(), *name, i, 0});
    }
    for (const HubEntry& hub : config.hubs) {
        // An empty log name or description file name is only a missing file.
        if (!hub.logFileName.empty() && isBadFileName(hub.logFileName))
            bad.push_back({"LOGFILE=", hub.logFileName, std::nullopt, hub.line});
        // Only a name that begins with "@" points to a file. A lone "@" has size 1 and is passed
        // over.
        if (hub.networkName.size() > 1 && hub.networkName[0] == '@' &&
            isBadFileName(std::string_view(hub.networkName).substr(1)))
            bad.push_back({"NETNAME=", hub.networkName.substr(1), std::nullopt, hub.line});
    }
    return bad;
}

void refuseBadFileNames(const Configuration& config) {
    if (!badFileNames(config).empty()) stopWithError(ErrorNumber::BadFileName);
}

}  // namespace kestral::driver
