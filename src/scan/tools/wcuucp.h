#pragma once
// The wcUUCP traffic scan: conferences named in the log are found by their
// CONFDESC.DAT names.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/line_reader.h"

namespace kestral::scan {

// The highest maximum conference number a wcUUCP system may have.
inline constexpr std::int32_t kWcuucpConferenceLimit = 998;

// Conference names to numbers: for each name, the lowest conference number from
// 0 to the highest stored one that carries it. Views into the name table.
struct ConferenceNameIndex {
    std::unordered_map<std::string_view, std::int16_t> lowest;
};

ConferenceNameIndex indexConferenceNames(const std::vector<std::string>& names, int highestStored);

// The conference that a log line names after "ference" (at 1-based position r),
// by its full name or its short name (before a "(" past the fifth character);
// -1 when no conference has that name.
int conferenceByName(const ConferenceNameIndex& index, std::string_view line, std::size_t r);

}  // namespace kestral::scan
