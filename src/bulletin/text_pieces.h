#pragma once
// Small text cuts the bulletin layouts are written in: a text padded or cut
// to a width, the last characters, runs of one character. A piece of a text
// by character position is mid, in shared/text.h.
#include <cstddef>
#include <string>
#include <string_view>

namespace kestral::bulletin {

// The text padded on the right with blanks, or cut, to exactly width characters.
inline std::string fitTo(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.append(width - out.size(), ' ');
    return out;
}

// The last count characters (the whole text when it is shorter).
inline std::string_view lastOf(std::string_view text, std::size_t count) {
    return text.size() <= count ? text : text.substr(text.size() - count);
}

inline std::string blanks(std::size_t count) {
    return std::string(count, ' ');
}

inline std::string repeated(unsigned char character, std::size_t count) {
    return std::string(count, static_cast<char>(character));
}

}  // namespace kestral::bulletin
