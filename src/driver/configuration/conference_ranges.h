#pragma once
#include <string>

#include "shared/conference_set.h"

namespace kestral::driver {

// A conference set written as a list: "1, 9-11, 21"; "none" for an empty set.
std::string conferenceRanges(const ConferenceSet& set);

}  // namespace kestral::driver
