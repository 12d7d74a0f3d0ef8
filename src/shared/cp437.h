#pragma once
// Code page 437 as a PC screen shows it, in Unicode.
#include <string_view>

namespace kestral {

// The Unicode code point of the glyph a PC shows for a byte.
char32_t cp437CodePoint(unsigned char byte);

// The same glyph as UTF-8.
std::string_view cp437Utf8(unsigned char byte);

}  // namespace kestral
