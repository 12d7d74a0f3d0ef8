#pragma once
#include <cstdint>
#include <string>

namespace kestral::bulletin {

// A count with thousands commas, right-aligned in 13 characters; a longer
// text keeps its last 13. The minus sign counts as a digit for the commas.
std::string formatCount(std::int32_t value);

}  // namespace kestral::bulletin
