#pragma once
#include <string_view>

namespace kestral {

// "Jan" for 1 to "Dec" for 12; the empty text for any other number.
std::string_view monthName(int month);

}  // namespace kestral
