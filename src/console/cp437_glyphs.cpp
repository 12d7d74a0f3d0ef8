/*
 * Reduces a code page 437 byte to one ASCII character, by table for the upper half and by range
 * tests below it.
 */
#include "console/cp437_glyphs.h"

namespace kestral::console {

namespace {

// Indexed by the byte minus 0x80, so it must keep 128 entries.
constexpr std::string_view kHighLookAlikes =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><()/=o..vn2# ";

}  // namespace

char asciiLookAlike(std::uint8_t ch) {
    if (ch >= 0x80) return kHighLookAlikes[ch - 0x80u];
    if (ch == 0) return ' ';
    if (ch < 0x20 || ch == 0x7F) return '?';
    return static_cast<char>(ch);
}

}  // namespace kestral::console
