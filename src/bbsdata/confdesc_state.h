#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kestral::bbsdata {

// The CONFDESC.DAT file kept open by conferenceName between lookups.
struct ConfdescState {
    int handle = 0;  // platform file handle, 0 when the file is not open
    bool opened = false;
    bool uninitialised = false;
    std::int32_t recordSize = 0;
    std::vector<char> record;
};

}  // namespace kestral::bbsdata
