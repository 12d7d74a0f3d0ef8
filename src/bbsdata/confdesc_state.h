#pragma once
#include <string>
#include <vector>

namespace kestral::bbsdata {

// The CONFDESC.DAT file kept open by conferenceName between lookups.
struct ConfdescState {
    int fd = -1;
    bool opened = false;
    bool uninitialised = false;
    std::vector<char> record;
};

}  // namespace kestral::bbsdata
