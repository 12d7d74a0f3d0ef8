#pragma once
// Where MAKEWILD.DAT keeps what the run reads: a counted version text at byte
// 0, then by the package's version a counted BBS name and the file areas and
// highest conference number as little-endian words. The reader, the demo and
// test data makers and the benchmark's tree all take the offsets from here.
#include <cstddef>
#include <cstdint>

namespace kestral::bbsdata {

// The bytes read from the start of the file.
inline constexpr std::size_t kMakewildHeaderBytes = 1280;
inline constexpr std::size_t kMakewildVersionAt = 0;
inline constexpr std::size_t kMakewildVersionLength = 5;
inline constexpr std::size_t kMakewildNameLength = 30;

struct MakewildLayout {
    int version;
    std::size_t bbsName;
    std::size_t maxFileAreas;
    std::size_t maxConference;
    std::int32_t limit;  // the highest value the package allows for either limit
};

inline constexpr MakewildLayout kMakewildVersion3{3, 64, 801, 803, 1000};
inline constexpr MakewildLayout kMakewildVersion4{4, 99, 1105, 1107, 32760};

constexpr const MakewildLayout& makewildLayout(int version) {
    return version == 3 ? kMakewildVersion3 : kMakewildVersion4;
}

}  // namespace kestral::bbsdata
