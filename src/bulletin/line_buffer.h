#pragma once
// Lines staged for a bulletin and written in one go. The buffer grows as far
// as a layout needs, so no staged line is ever lost or reordered; where it is
// flushed never changes the bytes written.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/output_file.h"

namespace kestral::bulletin {

// The staged lines' bytes one after another, and where each line ends. Both
// keep their room when flushed, so that a layout of many lines (the summary's
// conference rows) stages them without making a text for each.
struct LineBuffer {
    std::string text;
    std::vector<std::size_t> ends;  // in order, one per staged line
};

inline void stageLine(LineBuffer& buffer, std::string_view line) {
    buffer.text.append(line);
    buffer.ends.push_back(buffer.text.size());
}

// A line made in place at the end of the buffer's text, without a text of
// its own: what is added to lineText after stagedLineEnd is one line.
inline std::string& lineText(LineBuffer& buffer) {
    return buffer.text;
}
inline void stagedLineEnd(LineBuffer& buffer) {
    buffer.ends.push_back(buffer.text.size());
}

inline std::size_t stagedCount(const LineBuffer& buffer) {
    return buffer.ends.size();
}

// Staged line n, counting from 0.
inline std::string_view stagedLine(const LineBuffer& buffer, std::size_t n) {
    const std::size_t start = n == 0 ? 0 : buffer.ends[n - 1];
    return std::string_view(buffer.text).substr(start, buffer.ends[n] - start);
}

// Writes every staged line that is not empty, each with CR LF, and empties the
// buffer. A layout that wants an empty-looking line stages a single blank.
inline void flushLines(LineBuffer& buffer, platform::OutputFile& file) {
    const std::string_view text = buffer.text;
    std::size_t start = 0;
    for (const std::size_t end : buffer.ends) {
        if (end > start) platform::writeOutputLine(file, text.substr(start, end - start));
        start = end;
    }
    buffer.text.clear();
    buffer.ends.clear();
}

// Flushes once kFlushAt lines are waiting: a layout fed from a file of any
// length (a hub's description, the conference rows) holds only so many.
inline constexpr std::size_t kFlushAt = 47;
inline void flushWhenFull(LineBuffer& buffer, platform::OutputFile& file) {
    if (stagedCount(buffer) >= kFlushAt) flushLines(buffer, file);
}

}  // namespace kestral::bulletin
