#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kestral::bbsdata {

// The CONFDESC.DAT file kept open by conferenceName between lookups.
struct ConfdescState {
    std::string fileName;  // DOS name
    std::int32_t recordSize = 0;
    int handle = 0;  // platform file handle, 0 when the file is not open
    bool opened = false;
    bool uninitialised = false;
    std::vector<char> record;  // the start of the record last looked up, its name in it
    // The summary looks records up in rising order, so they are read many at a
    // time: the bytes of the file from windowStart, windowLength of them (fewer
    // than asked for when the file ended there). Only a record past the last
    // one looked up is taken from it; any other is read from the file again.
    std::vector<char> window;
    std::int32_t windowStart = 0;
    std::int32_t windowLength = 0;
    bool windowAtEnd = false;
    std::int32_t lastPosition = -1;
};

}  // namespace kestral::bbsdata
