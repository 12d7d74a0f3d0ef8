#pragma once
// The PC text screen's eight base colours in the ANSI order: the PC numbers
// its colours blue, green, cyan, red; ANSI red, green, yellow, blue.
#include <array>
#include <cstddef>

namespace kestral {

inline constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The ANSI number of a PC colour 0 to 15 (its bright half mapped as its base).
constexpr int ansiOfPc(int colour) {
    return kAnsiOfPc[static_cast<std::size_t>(colour & 7)];
}

}  // namespace kestral
