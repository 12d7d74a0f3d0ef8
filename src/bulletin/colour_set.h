#pragma once
// The colour texts of a bulletin: the BBS package's @-codes in colour mode,
// nothing at all in plain text.
#include <string_view>

namespace kestral::bulletin {

enum class ColourMode { Plain, Colour };

struct ColourSet {
    std::string_view c09;          // door art
    std::string_view c0A;          // door frame, rule under the last-transfer heading
    std::string_view c0B;          // titles, body text, even date columns, odd hub lines
    std::string_view c0C;          // horizontal rules, "  NO ACTIVITY   "
    std::string_view c0E;          // headings, labels, highlighted names, even hub lines
    std::string_view c0F;          // odd date columns, conference numbers, name box edges
    std::string_view c1F;          // the BBS name box
    std::string_view c06;          // door art
    std::string_view clearScreen;  // first line of an output when CLS is on
};

inline ColourSet colourSetFor(ColourMode mode) {
    if (mode == ColourMode::Colour)
        return {"@09@", "@0A@", "@0B@", "@0C@", "@0E@", "@0F@", "@1F@", "@06@", "@CLS@@07@"};
    // Plain text: no colours; a form feed clears the caller's screen.
    return {"", "", "", "", "", "", "", "", "\f"};
}

}  // namespace kestral::bulletin
