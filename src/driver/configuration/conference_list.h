#pragma once
// The conference lists of HIGHLIGHT= and EXCLUDE=.
#include <string>
#include <string_view>

#include "shared/conference_set.h"

namespace kestral::driver {

// How a conference list ended.
enum class ListParse {
    Complete,  // every item read
    BadItem,   // an item with a "-" at an end, out of 0 to 32760, or a range high below low
    Overflow,  // a number too large for its 16-bit field
};

struct ConferenceList {
    ConferenceSet set;  // the conferences read before the end, bad item excluded
    ListParse outcome = ListParse::Complete;
    std::string badItem;  // the item that ended the list, when one did
    // The first item read only in part ("2;3" read as 2): its text, what was
    // taken of it and what was passed over. Empty when every item was whole.
    std::string partItem;
    std::string partRead;
    std::string partPassedOver;
};

// "0, 5, 30-45,100": items separated by commas, blanks ignored, ranges inclusive.
// An empty item between two commas reads as conference 0.
ConferenceList parseConferenceList(std::string_view text);

}  // namespace kestral::driver
