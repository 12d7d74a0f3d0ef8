#pragma once
#include <array>
#include <cstdint>

namespace kestral {

// A set of conference numbers 0 to 32767: bit n mod 8 of byte n div 8.
struct ConferenceSet {
    std::array<std::uint8_t, 4096> bits{};
};

inline bool contains(const ConferenceSet& set, int conference) {
    if (conference < 0 || conference > 32767) return false;
    return (set.bits[static_cast<std::size_t>(conference) / 8] >> (conference % 8)) & 1;
}

inline void insert(ConferenceSet& set, int conference) {
    if (conference < 0 || conference > 32767) return;
    set.bits[static_cast<std::size_t>(conference) / 8] |=
        static_cast<std::uint8_t>(1u << (conference % 8));
}

}  // namespace kestral
