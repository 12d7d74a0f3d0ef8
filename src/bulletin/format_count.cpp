/*
 * Groups a number's digits from the right and pads the result to a fixed width.
 */
#include "bulletin/format_count.h"

namespace kestral::bulletin {

std::string formatCount(std::int32_t value) {
    const std::string digits = std::to_string(value);
    const std::size_t length = digits.size();
    std::string grouped;
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t fromRight = length - i;  // characters from here to the end
        // For 1234567 commas go in where 6 and 3 characters remain, giving "1,234,567" and then 4
        // blanks in front.
        if (i > 0 && (fromRight == 3 || fromRight == 6 || fromRight == 9)) grouped += ',';
        grouped += digits[i];
    }
    if (grouped.size() >= 13) return grouped.substr(grouped.size() - 13);
    return std::string(13 - grouped.size(), ' ') + grouped;
}

}  // namespace kestral::bulletin
