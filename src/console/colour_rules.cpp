/*
 * Fits requested colours and a reported row count to the display from the arguments alone, keeping
 * no state between calls.
 */
#include "console/colour_rules.h"

namespace kestral::console {

ColourPair adjustColours(int videoFlags, int fg, int bg) {
    if ((videoFlags & kColourFlag) == 0) {
        fg = fg <= 7 ? 7 : 15;
        if (bg < 7) {
            bg = 0;
        } else {
            bg = 7;
            // Set after the foreground mapping on purpose: reverse video overrides the 7 or 15
            // chosen above.
            fg = 0;
        }
        return {fg, bg};
    }
    if (fg == 15) {
        fg = 14;
    } else if (fg == 7) {
        fg = 11;
    }
    if (bg == 0) bg = 1;
    return {fg, bg};
}

int frameRows(int detectedRows, int videoFlags) {
    if (detectedRows < 2 || (videoFlags & kHerculesFlag) != 0) return 24;
    return detectedRows;
}

}  // namespace kestral::console
