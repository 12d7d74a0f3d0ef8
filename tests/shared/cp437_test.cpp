/*
 * Checks the code page 437 table at chosen bytes, control codes included, which map to the signs
 * the screen shows and not to control characters.
 */
#include "shared/cp437.h"

#include <gtest/gtest.h>

namespace kestral {
namespace {

TEST(Cp437Glyphs, MatchThePcScreen) {
    struct Glyph {
        unsigned char byte;
        char32_t codePoint;
    } glyphs[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x0D, U'♪'}, {0x0A, U'◙'},      {0x1A, U'→'},
        {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'},      {0x80, U'Ç'},
        {0x9E, U'₧'}, {0xB3, U'│'}, {0xBA, U'║'}, {0xCD, U'═'}, {0xDB, U'█'},      {0xE1, U'ß'},
        {0xE6, U'µ'}, {0xEB, U'δ'}, {0xF7, U'≈'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const Glyph& g : glyphs) {
        // Names the byte when a comparison fails.
        SCOPED_TRACE(static_cast<int>(g.byte));
        EXPECT_EQ(cp437CodePoint(g.byte), g.codePoint);
    }
    // One byte each of UTF-8 length one, two and three.
    EXPECT_EQ(cp437Utf8(0x41), "A");
    EXPECT_EQ(cp437Utf8(0x80), "\xC3\x87");      // Ç
    EXPECT_EQ(cp437Utf8(0xCD), "\xE2\x95\x90");  // ═
}

}  // namespace
}  // namespace kestral
