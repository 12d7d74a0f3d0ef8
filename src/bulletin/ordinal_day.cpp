/*
 * Picks the ending by whole day, not by last digit, so 11, 12 and 13 keep "th".
 */
#include "bulletin/ordinal_day.h"

namespace kestral::bulletin {

std::string ordinalDay(int day) {
    if (day < 1 || day > 31) return "   ";
    const char* suffix = "th";
    if (day == 1 || day == 21 || day == 31) suffix = "st";
    if (day == 2 || day == 22) suffix = "nd";
    if (day == 3 || day == 23) suffix = "rd";
    return std::to_string(day) + suffix;
}

}  // namespace kestral::bulletin
