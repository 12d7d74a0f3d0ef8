#include "bulletin/format_count.h"

#include <algorithm>
#include <charconv>

namespace kestral::bulletin {

namespace {

constexpr std::size_t kCountWidth = 13;

// formatCount's 13 characters into field, filled from the right: the digits
// (and the sign) with a comma before the last 3, 6 and 9 of them, blanks to
// the left, the leftmost dropped when the whole is longer.
void fillCountField(std::int32_t value, char (&field)[kCountWidth]) {
    char digits[16];
    const auto length =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    std::size_t at = kCountWidth;
    for (std::size_t i = length; i-- > 0 && at > 0;) {
        field[--at] = digits[i];
        const std::size_t fromRight = length - i;  // characters from here to the end
        if (i > 0 && at > 0 && (fromRight == 3 || fromRight == 6 || fromRight == 9))
            field[--at] = ',';
    }
    std::fill(field, field + at, ' ');
}

}  // namespace

std::string formatCount(std::int32_t value) {
    char field[kCountWidth];
    fillCountField(value, field);
    return std::string(field, kCountWidth);
}

void appendCountTail(std::string& out, std::int32_t value, std::size_t width) {
    char field[kCountWidth];
    fillCountField(value, field);
    const std::size_t shown = std::min(width, kCountWidth);
    out.append(field + kCountWidth - shown, shown);
}

}  // namespace kestral::bulletin
