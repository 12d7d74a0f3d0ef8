/*
 * Turns palette colours into HTML text or ANSI numbers, masking each to its low four bits so that
 * 0x17 counts as 7.
 */
#include "view/pc_palette.h"

#include <array>

#include "shared/pc_colours.h"

namespace kestral::view {
namespace {

constexpr std::array<std::string_view, 16> kHtml = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

}  // namespace

std::string_view htmlColour(int colour) {
    return kHtml[colour & 0x0F];
}

int ansiForeground(int colour) {
    colour &= 0x0F;
    // Colours 0 to 7 count from 30, the bright ones 8 to 15 from 90.
    return (colour < 8 ? 30 : 90) + ansiOfPc(colour);
}

int ansiBackground(int colour) {
    return ansiForeground(colour) + 10;
}

}  // namespace kestral::view
