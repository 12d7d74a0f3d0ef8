#pragma once
#include <cstdint>
#include <string>

#include "shared/found_through.h"

namespace kestral {

// The BBS package's limits, as read from MAKEWILD.DAT.
struct MakewildInfo {
    std::string homeDirectory;  // DOS text, ends in "\"
    std::string fileName;       // homeDirectory + "MAKEWILD.DAT"
    int packageVersion = 0;     // 3 or 4
    std::string bbsName;        // at most 30 characters
    std::int32_t maxConference = 0;
    std::int32_t maxFileAreas = 0;
    FoundThrough foundThrough = FoundThrough::NotFound;  // WCHOME, current directory or PATH
};

}  // namespace kestral
