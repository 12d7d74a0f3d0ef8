#pragma once
// Lines staged for a bulletin and written in one go. The buffer grows as far
// as a layout needs, so no staged line is ever lost or reordered; where it is
// flushed never changes the bytes written.
#include <string>
#include <utility>
#include <vector>

#include "platform/output_file.h"

namespace kestral::bulletin {

struct LineBuffer {
    std::vector<std::string> lines;  // staged, in order
};

inline void stageLine(LineBuffer& buffer, std::string line) {
    buffer.lines.push_back(std::move(line));
}

inline std::size_t stagedCount(const LineBuffer& buffer) {
    return buffer.lines.size();
}

// Writes every staged line that is not empty, each with CR LF, and empties the
// buffer. A layout that wants an empty-looking line stages a single blank.
inline void flushLines(LineBuffer& buffer, platform::OutputFile& file) {
    for (const std::string& line : buffer.lines)
        if (!line.empty()) platform::writeOutputLine(file, line);
    buffer.lines.clear();
}

// Flushes once kFlushAt lines are waiting: a layout fed from a file of any
// length (a hub's description, the conference rows) holds only so many.
inline constexpr std::size_t kFlushAt = 47;
inline void flushWhenFull(LineBuffer& buffer, platform::OutputFile& file) {
    if (stagedCount(buffer) >= kFlushAt) flushLines(buffer, file);
}

}  // namespace kestral::bulletin
