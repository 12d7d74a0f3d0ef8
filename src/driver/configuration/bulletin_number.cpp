#include <algorithm>

#include "driver/configuration/bulletin_number.h"
#include "shared/number_value.h"

namespace kestral::driver {

std::optional<std::int32_t> bulletinNumberIn(std::string_view upperLine) {
    // DOS takes "/" for "\" too, so C:/WC/DISP/BULL5.BBS names bulletin 5 as
    // C:\WC\DISP\BULL5.BBS does.
    constexpr std::string_view kMarker = "\\BULL";
    constexpr std::string_view kSlashMarker = "/BULL";
    // npos is the largest value, so min picks the nearer marker and gives npos only when neither
    // is left.
    for (std::size_t at = std::min(upperLine.find(kMarker), upperLine.find(kSlashMarker));
         at != std::string_view::npos;
         at = std::min(upperLine.find(kMarker), upperLine.find(kSlashMarker)))
        upperLine.remove_prefix(at + kMarker.size());
    double value = numberValue(upperLine);
    // Written as a negation so that a NaN would be refused too.
    if (!(value > 0)) return std::nullopt;
    return roundHalfEven(value);
}

}  // namespace kestral::driver
