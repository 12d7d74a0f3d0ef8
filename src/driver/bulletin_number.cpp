/*
 * Reads the number that follows the last "\BULL" of an upper-case line.
 */
#include "driver/configuration_reader.h"
#include "shared/number_value.h"

namespace kestral::driver {

std::optional<std::int32_t> bulletinNumberIn(std::string_view upperLine) {
    constexpr std::string_view kMarker = "\\BULL";
    // "A\BULL1\BULL5.TXT" leaves "5.TXT"; without the marker the whole line is read.
    for (std::size_t at = upperLine.find(kMarker); at != std::string_view::npos;
         at = upperLine.find(kMarker))
        upperLine.remove_prefix(at + kMarker.size());
    double value = numberValue(upperLine);
    if (!(value > 0)) return std::nullopt;
    return roundHalfEven(value);
}

}  // namespace kestral::driver
