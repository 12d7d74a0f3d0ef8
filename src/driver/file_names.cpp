/*
 * Takes the file names out of the output lines and hub entries and ends the run at the first one
 * that DOS could not use.
 */
#include "driver/file_names.h"

#include "bulletin/output_kinds.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {

constexpr int kBadFileName = 64;

}  // namespace

std::optional<std::string> outputFileName(std::string_view line) {
    auto request = bulletin::outputRequestOf(line);
    if (!request) return std::nullopt;
    return request->fileName;
}

bool isBadFileName(std::string_view name) {
    return name.empty() || name.find_first_of("*?") != std::string_view::npos ||
           hasControlBytes(name);
}

void refuseBadFileNames(const Configuration& config) {
    for (const OutputSpec& line : config.outputs) {
        const auto name = outputFileName(line);
        // A line its writer skips has no name and passes, but a request with an empty name stops
        // the run.
        if (name && isBadFileName(*name)) stopWithError(kBadFileName);
    }
    for (const HubEntry& hub : config.hubs) {
        // An empty log name or description file name is only a missing file.
        if (!hub.logFileName.empty() && isBadFileName(hub.logFileName)) stopWithError(kBadFileName);
        // A lone "@" passes as no file; "@NET?.TXT" is tested as "NET?.TXT" and stops the run.
        if (hub.networkName.size() > 1 && hub.networkName[0] == '@' &&
            isBadFileName(std::string_view(hub.networkName).substr(1)))
            stopWithError(kBadFileName);
    }
}

}  // namespace kestral::driver
