/*
 * Checks that ordinalDay picks the suffix by the last digit, except that 11 to 13 take "th" (21
 * gives "21st", 11 gives "11th"), and that a day outside 1 to 31 gives three blanks.
 */
#include "bulletin/ordinal_day.h"

#include <gtest/gtest.h>

namespace kestral::bulletin {
namespace {

TEST(OrdinalDay, SuffixesAndDaysOutsideTheMonth) {
    struct Case {
        int day;
        const char* text;
    } cases[] = {
        {0, "   "},   {32, "   "},  {-5, "   "},  {1, "1st"},   {2, "2nd"},
        {3, "3rd"},   {4, "4th"},   {9, "9th"},   {10, "10th"}, {11, "11th"},
        {12, "12th"}, {13, "13th"}, {20, "20th"}, {21, "21st"}, {22, "22nd"},
        {23, "23rd"}, {24, "24th"}, {30, "30th"}, {31, "31st"},
    };
    for (const auto& c : cases) EXPECT_EQ(ordinalDay(c.day), c.text) << c.day;
}

}  // namespace
}  // namespace kestral::bulletin
