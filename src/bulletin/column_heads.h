#pragma once
// What the date columns of the traffic summary share: their colours and the
// count fields every column shows.
#include <string>
#include <string_view>

#include "bulletin/colour_set.h"
#include "bulletin/format_count.h"
#include "bulletin/text_pieces.h"

namespace kestral::bulletin {

// Columns 1 and 3 in one colour, 2 and 4 in the other; column counts from 0.
inline std::string_view columnColour(const ColourSet& colours, std::size_t column) {
    return column % 2 == 0 ? colours.c0F : colours.c0B;
}

// The 6-character count field and the 4-character small field of a count.
inline std::string countField(std::int32_t value) {
    return std::string(lastOf(formatCount(value), 6));
}
inline std::string smallField(std::int32_t value) {
    return std::string(lastOf(formatCount(value), 4));
}

}  // namespace kestral::bulletin
