#pragma once
// Code page 437 characters as a terminal can show them.
#include <cstdint>
#include <string_view>

namespace kestral::console {

// The character's Unicode glyph, UTF-8 encoded (the frame's 201 gives "╔").
std::string_view unicodeGlyph(std::uint8_t ch);

// A printable ASCII stand-in (box corners "+", double lines "=" and "|").
char asciiLookAlike(std::uint8_t ch);

}  // namespace kestral::console
