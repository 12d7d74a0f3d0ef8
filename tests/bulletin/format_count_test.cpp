#include "bulletin/format_count.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace kestral::bulletin {
namespace {

// INT32_MAX with its commas fills all 13 places, so it gets no blanks. The expected texts must
// stay within 13 characters, or the unsigned subtraction that works out the padding would wrap.
TEST(FormatCount, CommasAndRightAlignmentIn13Characters) {
    struct Case {
        std::int32_t value;
        const char* text;  // right-aligned in 13 characters
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1500, "1,500"},
        {100001, "100,001"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {123456789, "123,456,789"},
        {1234567890, "1,234,567,890"},
        {INT32_MAX, "2,147,483,647"},
        {-1, "-1"},
        {-123, "-,123"},  // the sign counts as a digit for the commas
        {-1234, "-1,234"},
        {-123456, "-,123,456"},
        {INT32_MIN, "2,147,483,648"},  // "-2,147,483,648" keeps its last 13
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        EXPECT_EQ(formatCount(c.value), std::string(13 - text.size(), ' ') + text) << c.value;
    }
}

// The summary's fields are the last 4 or 6 characters of the count's text,
// added to a row that already holds text.
TEST(FormatCount, TailsAddTheLastCharactersOfTheText) {
    const std::int32_t values[] = {0,       7,  999,  1000,   12345,     123456,
                                   1234567, -1, -123, -12345, INT32_MAX, INT32_MIN};
    for (const std::int32_t value : values)
        for (const std::size_t width : {std::size_t{4}, std::size_t{6}, std::size_t{13}}) {
            std::string row = "row:";
            appendCountTail(row, value, width);
            EXPECT_EQ(row, "row:" + formatCount(value).substr(13 - width)) << value << " " << width;
        }
}

}  // namespace
}  // namespace kestral::bulletin
