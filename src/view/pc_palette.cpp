#include "view/pc_palette.h"

#include <array>

namespace kestral::view {
namespace {

constexpr std::array<std::string_view, 16> kHtml = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string_view htmlColour(int colour) {
    return kHtml[colour & 0x0F];
}

int ansiForeground(int colour) {
    colour &= 0x0F;
    return colour < 8 ? 30 + kAnsiOfPc[colour] : 90 + kAnsiOfPc[colour - 8];
}

int ansiBackground(int colour) {
    return ansiForeground(colour) + 10;
}

}  // namespace kestral::view
