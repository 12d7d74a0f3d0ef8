/*
 * Empties the buffer after writing, so one buffer can serve several flushes without repeating a
 * line.
 */
#include "bulletin/line_buffer.h"

namespace kestral::bulletin {

void flushLines(LineBuffer& buffer, platform::OutputFile& file) {
    for (const std::string& line : buffer.lines)
        if (!line.empty()) platform::writeOutputLine(file, line);
    buffer.lines.clear();
}

}  // namespace kestral::bulletin
