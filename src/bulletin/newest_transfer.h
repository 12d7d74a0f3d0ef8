#pragma once
#include <string>
#include <vector>

#include "shared/configuration.h"

namespace kestral::bulletin {

// The newest of the hubs' last transfers, "00000000:00" when none has one.
std::string newestTransfer(const std::vector<HubEntry>& hubs);

}  // namespace kestral::bulletin
