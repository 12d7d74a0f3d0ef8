#pragma once
// The colour texts of a bulletin: the BBS package's @-codes in colour mode,
// nothing at all in plain text.
#include <string_view>

namespace kestral::bulletin {

enum class ColourMode { Plain, Colour };

// Each text named for what it colours; the code it stands for in colour mode
// follows.
struct ColourSet {
    std::string_view doorArtEye;   // @09@: the door art's one eye
    std::string_view frame;        // @0A@: door frame, rule under the last-transfer heading,
                                   // the trend's bars
    std::string_view body;         // @0B@: titles, body text, even date columns, odd hub lines
    std::string_view rule;         // @0C@: horizontal rules, "  NO ACTIVITY   ", the trend's axis
    std::string_view heading;      // @0E@: headings, labels, highlighted names, even hub lines
    std::string_view accent;       // @0F@: odd date columns, conference numbers, name box edges
    std::string_view nameBox;      // @1F@: the BBS name box
    std::string_view doorArt;      // @06@: the door art's lines
    std::string_view clearScreen;  // first line of an output when CLS is on
};

inline ColourSet colourSetFor(ColourMode mode) {
    if (mode == ColourMode::Colour)
        return {"@09@", "@0A@", "@0B@", "@0C@", "@0E@", "@0F@", "@1F@", "@06@", "@CLS@@07@"};
    // Plain text: no colours; a form feed clears the caller's screen.
    return {"", "", "", "", "", "", "", "", "\f"};
}

}  // namespace kestral::bulletin
