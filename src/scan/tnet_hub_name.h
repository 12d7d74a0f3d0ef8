#pragma once
#include <string_view>

#include "scan/log_text.h"
#include "shared/text.h"

namespace kestral::scan {

// A TNET log names the hub of the runs that follow on a "Hub name:" line. The
// name (from the 11th character on, upper-cased, blanks trimmed) with one blank
// on each side is compared with the hub id, which is held in that form. The
// comparison is made in place, without a copy, so a "Hub name:" line of any
// length costs no memory of its own.
inline bool tnetHubNameIs(std::string_view line, std::string_view hubId) {
    if (hubId.size() < 2 || hubId.front() != ' ' || hubId.back() != ' ') return false;
    std::string_view name = trimBlanks(from(line, 11));
    std::string_view id = hubId.substr(1, hubId.size() - 2);
    if (name.size() != id.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (upperAscii(name[i]) != id[i]) return false;
    return true;
}

}  // namespace kestral::scan
