#include "bulletin/colour_set.h"

namespace kestral::bulletin {

ColourSet colourSetFor(ColourMode mode) {
    if (mode == ColourMode::Colour)
        return {"@09@", "@0A@", "@0B@", "@0C@", "@0E@", "@0F@", "@1F@", "@06@", "@CLS@@07@"};
    // Plain text: no colours; a form feed clears the caller's screen.
    return {"", "", "", "", "", "", "", "", "\f"};
}

}  // namespace kestral::bulletin
