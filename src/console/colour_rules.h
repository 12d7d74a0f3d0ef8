#pragma once
// How the colours callers ask for, and the row count, are fitted to the display.

#include "platform/terminal.h"

namespace kestral::console {

inline constexpr int kColourFlag = platform::kColourDisplay;  // VideoFlags: a colour display
inline constexpr int kHerculesFlag = 0x40;  // VideoFlags: Hercules graphics adapter

struct ColourPair {
    int fg = 7;
    int bg = 0;
};

// Monochrome: foregrounds 0-7 become 7 and 8-15 become 15, backgrounds below 7
// become 0, and 7 or more become 7 with foreground 0 (reverse video). Colour:
// 15 becomes 14, 7 becomes 11, background 0 becomes 1.
ColourPair adjustColours(int videoFlags, int fg, int bg);

// The row count the frame uses: 24 when the display reports fewer than 2 rows
// or is a Hercules adapter.
int frameRows(int detectedRows, int videoFlags);

}  // namespace kestral::console
