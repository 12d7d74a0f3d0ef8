/*
 * Writes a set in ascending order, shortening each unbroken run to its two ends.
 */
#include "driver/configuration/conference_ranges.h"

namespace kestral::driver {

std::string conferenceRanges(const ConferenceSet& set) {
    std::string text;
    constexpr int kLast = 32767;
    for (int first = 0; first <= kLast; ++first) {
        if (!contains(set, first)) continue;
        int last = first;
        while (last < kLast && contains(set, last + 1)) ++last;
        if (!text.empty()) text += ", ";
        text += std::to_string(first);
        if (last > first) text += "-" + std::to_string(last);
        // The loop's own step then moves past the run, so after 9-11 the search resumes at 12.
        first = last;
    }
    return text.empty() ? "none" : text;
}

}  // namespace kestral::driver
