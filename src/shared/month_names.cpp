/*
 * Looks the month up in a fixed table, shifted by one so that 1 reads index 0.
 */
#include "shared/month_names.h"

#include <array>

namespace kestral {

std::string_view monthName(int month) {
    static constexpr std::array<std::string_view, 12> names = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12) return {};
    return names[static_cast<std::size_t>(month - 1)];
}

}  // namespace kestral
