#include "shared/number_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kestral {
namespace {

struct NumberCase {
    std::string text;
    double value;
};

TEST(NumberValue, ReadsTheNumberATextBeginsWith) {
    const std::vector<NumberCase> cases = {
        {"12", 12},
        {"1 2", 12},        // blanks between digits are skipped
        {" \t\r\n42", 42},  // blank, tab, CR and LF before the number
        {"- 5", -5},        // and between the sign and the digits
        {"+3", 3},
        {"1 . 5", 1.5},
        {"12.BBS", 12},  // reading stops at the first character
                         // that cannot continue
        {".5", 0.5},
        {"5.", 5},
        {"-.25", -0.25},
        {"1.5E2", 150},
        {"1.5e2", 150},
        {"1.5D2", 150},  // D is an exponent too
        {"2d+1", 20},
        {"2E-1", 0.2},
        {"1 E 2", 100},
        {"3E", 3},  // an exponent without
                    // digits is not part of the
                    // number
        {"3EX", 3},
        {"&HFF", 255},
        {"&hff", 255},
        {"&H1G", 1},
        {"&O17", 15},
        {"&o8", 0},  // 8 is no octal digit
        {"&X12", 0},
        {"12-5", 12},
        {"--5", 0},
        {"ABC", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        // Whole numbers up to the 15 digits a double holds exactly, and past them.
        {"999999999999999", 999999999999999.0},
        {"-12 345 678 901 234", -12345678901234.0},
        {"1234567890123456789", 1234567890123456789.0},
        {"00000000000000000042", 42},
        {"-0", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(numberValue(c.text), c.value) << '"' << c.text << '"';
}

struct RoundCase {
    double value;
    std::int32_t rounded;
};

TEST(NumberValue, RoundsHalvesToTheEvenNeighbour) {
    const std::vector<RoundCase> cases = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4}, {-0.5, 0},         {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {7, 7},   {1e20, INT32_MAX}, {-1e20, INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
    EXPECT_EQ(roundedValue("12.5"), 12);
    EXPECT_EQ(roundedValue("13.5"), 14);
}

}  // namespace
}  // namespace kestral
