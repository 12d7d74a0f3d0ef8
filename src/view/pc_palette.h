#pragma once
// The 16-colour palette of the PC text screen that the BBS's "@XY@" codes name:
// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8 dark grey, 9 light blue, A light green, B light cyan, C light red,
// D light magenta, E yellow, F white.
#include <cstdint>
#include <string_view>

namespace kestral::view {

// A screen attribute: background in the high nibble, foreground in the low one,
// as in "@XY@" (X background, Y foreground).
using Attribute = std::uint8_t;

constexpr Attribute kDefaultAttribute = 0x07;  // light grey on black

constexpr int backgroundOf(Attribute a) {
    return a >> 4;
}
constexpr int foregroundOf(Attribute a) {
    return a & 0x0F;
}

// "#RRGGBB" of a palette colour 0 to 15.
std::string_view htmlColour(int colour);

// The ANSI select-graphic-rendition numbers of a palette colour: 30-37/90-97
// as a foreground, 40-47/100-107 as a background.
int ansiForeground(int colour);
int ansiBackground(int colour);

}  // namespace kestral::view
