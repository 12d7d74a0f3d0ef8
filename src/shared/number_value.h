#pragma once
#include <cstdint>
#include <string_view>

namespace kestral {

// The value of the number a text begins with (blanks inside skipped, signs,
// decimals, exponents with E or D, &H and &O); 0 when there is none.
double numberValue(std::string_view text);

// Rounded to the nearest integer, halves to the even neighbour, clamped to 32 bits.
std::int32_t roundHalfEven(double value);

inline std::int32_t roundedValue(std::string_view text) {
    return roundHalfEven(numberValue(text));
}

}  // namespace kestral
