#pragma once
// The file names a configuration gives: the bulletins of its output lines, the
// hubs' logs and their description files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/configuration.h"

namespace kestral::driver {

// The bulletin file an upper-cased output line names, as its writer takes it;
// nullopt for a line its writer skips (shorter than the writer's minimum).
std::optional<std::string> outputFileName(std::string_view line);

// A name no DOS program could open or create, and so no bulletin writer or log
// scan may use: empty, holding a byte below 32 (a NUL would cut the name short
// on the host and name another file) or a "*" or "?" wildcard.
bool isBadFileName(std::string_view name);

// A bad file name of the configuration and the line that gives it.
struct BadFileName {
    std::string key;                    // "BULLETIN=", "LOGFILE=", "NETNAME=", ...
    std::string name;                   // as the line gives it
    std::optional<std::size_t> output;  // the output line's index, for an output
    int hubLine = 0;                    // the hub's LOGFILE= line, for a log or description file
};
// Every bad file name, outputs first, then each hub's log and description file.
std::vector<BadFileName> badFileNames(const Configuration& config);

// Ends the run with the error report and error 64 (bad file name) when an
// output line, a LOGFILE= line or a NETNAME=@ description file names a bad
// file name. Called before the logs are read, so nothing is written.
void refuseBadFileNames(const Configuration& config);

}  // namespace kestral::driver
