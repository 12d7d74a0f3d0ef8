#include "driver/file_names.h"

#include "bulletin/output_request.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {

constexpr int kBadFileName = 64;

}  // namespace

std::optional<std::string> outputFileName(std::string_view line) {
    struct Key {
        std::string_view prefix;
        std::size_t minimumLength;
    };
    constexpr Key kKeys[] = {{"BULLETIN=", 11}, {"HELLO=", 10}, {"TOMCAT=", 10}, {"WCMAIL=", 10}};
    for (const Key& key : kKeys) {
        if (!line.starts_with(key.prefix)) continue;
        auto request = bulletin::prepareOutput(line, key.prefix.size(), key.minimumLength);
        if (!request) return std::nullopt;
        return request->fileName;
    }
    return std::nullopt;
}

bool isBadFileName(std::string_view name) {
    return name.empty() || name.find_first_of("*?") != std::string_view::npos ||
           hasControlBytes(name);
}

void refuseBadFileNames(const Configuration& config) {
    for (const OutputSpec& line : config.outputs) {
        const auto name = outputFileName(line);
        if (name && isBadFileName(*name)) stopWithError(kBadFileName);
    }
    for (const HubEntry& hub : config.hubs) {
        // An empty log name or description file name is only a missing file.
        if (!hub.logFileName.empty() && isBadFileName(hub.logFileName)) stopWithError(kBadFileName);
        if (hub.networkName.size() > 1 && hub.networkName[0] == '@' &&
            isBadFileName(std::string_view(hub.networkName).substr(1)))
            stopWithError(kBadFileName);
    }
}

}  // namespace kestral::driver
