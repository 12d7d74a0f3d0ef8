#pragma once
// Small text tests on log lines, in the terms the log formats are described
// in: character positions count from 1, "contains" is an exact case-sensitive
// substring search, "begins with" is a match at position 1. All work on views
// of the reader's buffer and allocate nothing.
#include <cstddef>
#include <string_view>

#include "shared/text.h"

namespace kestral::scan {

inline bool beginsWith(std::string_view line, std::string_view text) {
    return line.size() >= text.size() && line.compare(0, text.size(), text) == 0;
}

// The 0-based offset of the first occurrence of text in line, npos when
// absent. Many of the texts begin with a blank, the commonest byte of a log
// line, so the search steps from one occurrence of the text's first other
// byte to the next instead.
inline std::size_t offsetOf(std::string_view line, std::string_view text) {
    std::size_t anchor = 0;
    while (anchor < text.size() && text[anchor] == ' ') ++anchor;
    if (anchor == 0 || anchor == text.size()) return line.find(text);
    if (line.size() < text.size()) return std::string_view::npos;
    const std::size_t lastStart = line.size() - text.size();
    for (std::size_t at = line.find(text[anchor], anchor); at != std::string_view::npos;
         at = line.find(text[anchor], at + 1)) {
        const std::size_t start = at - anchor;
        if (start > lastStart) break;
        if (line.compare(start, text.size(), text) == 0) return start;
    }
    return std::string_view::npos;
}

inline bool contains(std::string_view line, std::string_view text) {
    return offsetOf(line, text) != std::string_view::npos;
}

// The 1-based position of the first occurrence of text in line, 0 when absent.
inline std::size_t positionOf(std::string_view line, std::string_view text) {
    std::size_t at = offsetOf(line, text);
    return at == std::string_view::npos ? 0 : at + 1;
}

inline std::size_t positionOf(std::string_view line, char c) {
    std::size_t at = line.find(c);
    return at == std::string_view::npos ? 0 : at + 1;
}

// Pieces of a line by position: mid and from, in shared/text.h.

}  // namespace kestral::scan
