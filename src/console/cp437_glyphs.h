#pragma once
// Code page 437 characters on a terminal without Unicode (the glyphs
// themselves are in shared/cp437.h).
#include <cstdint>
#include <string_view>

namespace kestral::console {

// A printable ASCII stand-in (box corners "+", double lines "=" and "|").
char asciiLookAlike(std::uint8_t ch);

}  // namespace kestral::console
