#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestral::driver {

// The bulletin number of an upper-cased BULLETIN= line ("...\BULL12.BBS" gives
// 12), rounded halves to even; nullopt when the line yields no number above 0.
std::optional<std::int32_t> bulletinNumberIn(std::string_view upperLine);

}  // namespace kestral::driver
