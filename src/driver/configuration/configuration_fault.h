#pragma once
// What is wrong in a configuration file that the run ends on with a fatal
// configuration message ("bad format", a duplicate hub), where it is and what
// to do about it. The run explains its message with it on standard error; the
// configuration test makes its problem line of it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/configuration.h"

namespace kestral::driver {

inline constexpr std::string_view kDuplicateHubMessage =
    "Duplicate HUB name found in the configuration: ";

struct ConfigurationFault {
    int line = 0;         // counting from 1; 0 when the file as a whole is at fault
    std::string key;      // "HIGHLIGHT=", or empty when no one key is at fault
    std::string what;     // "hub 1 has no LOGTYPE="
    std::string fix;      // "add a LOGTYPE= line to the hub's block"
    std::string message;  // what the run shows: the bad-format or the duplicate message
};

// "line 9, HIGHLIGHT=: \"70000\" is too large for a conference number",
// "line 8: hub 1 has no LOGTYPE=", or the bare what for line 0.
std::string placeAndWhat(const ConfigurationFault& fault);

// Ends the run with the fault's message, explained.
[[noreturn]] void stopOnFault(const ConfigurationFault& fault);

// The first hub the run would not take, in order: no recognised LOGTYPE=, no
// HUBID= where its tool needs one, a HUBID= another hub of its tool has, no
// NETNAME=.
std::optional<ConfigurationFault> hubFault(const std::vector<HubEntry>& hubs);

// Checks each hub in order and ends the run at the first that fails.
void validateHubs(const std::vector<HubEntry>& hubs);

}  // namespace kestral::driver
