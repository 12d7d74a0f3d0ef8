#pragma once
// Code page 437 as a PC screen shows it, in Unicode.
#include <string>
#include <string_view>

namespace kestral {

// The Unicode code point of the glyph a PC shows for a byte.
char32_t cp437CodePoint(unsigned char byte);

// The same glyph as UTF-8.
std::string_view cp437Utf8(unsigned char byte);

// A code page 437 text turned byte for byte into another form: each byte's
// form (a character, or a text of its own) as glyphOf gives it, in order.
template <typename Out, typename GlyphOf>
Out glyphForGlyph(std::string_view text, GlyphOf glyphOf) {
    Out out;
    out.reserve(text.size());
    for (char c : text) out += glyphOf(static_cast<unsigned char>(c));
    return out;
}

// A code page 437 text as UTF-8, glyph for glyph.
std::string cp437TextUtf8(std::string_view text);

// A UTF-8 text back in code page 437: each character a PC can show becomes
// its byte, any other character (or a broken sequence) a "?".
std::string utf8TextCp437(std::string_view text);

}  // namespace kestral
