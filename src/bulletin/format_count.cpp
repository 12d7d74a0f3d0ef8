#include "bulletin/format_count.h"

#include <algorithm>

namespace kestral::bulletin {

namespace {

constexpr std::size_t kCountWidth = 13;

// The last width characters of formatCount's text into field[0, width), made
// from the right: the digits, then the sign, which counts as a digit for the
// commas, a comma before the last 3, 6 and 9 of them, blanks to the left.
void fillCountTail(std::int32_t value, char* field, std::size_t width) {
    const bool negative = value < 0;
    // The magnitude in 32 bits without a sign: the lowest value has no positive twin.
    std::uint32_t magnitude =
        negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::size_t at = width;  // field[at, width) is made
    std::size_t made = 0;    // digits and sign so far, commas not counted
    auto put = [&](char c) {
        if (at == 0) return;
        if (made == 3 || made == 6 || made == 9) {
            field[--at] = ',';
            if (at == 0) return;
        }
        field[--at] = c;
        ++made;
    };
    do {
        put(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0 && at > 0);
    if (negative) put('-');
    std::fill(field, field + at, ' ');
}

}  // namespace

std::string formatCount(std::int32_t value) {
    char field[kCountWidth];
    fillCountTail(value, field, kCountWidth);
    return std::string(field, kCountWidth);
}

void appendCountTail(std::string& out, std::int32_t value, std::size_t width) {
    char field[kCountWidth];
    const std::size_t shown = std::min(width, kCountWidth);
    fillCountTail(value, field, shown);
    out.append(field, shown);
}

}  // namespace kestral::bulletin
