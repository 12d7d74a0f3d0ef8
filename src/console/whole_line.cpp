/*
 * Joins prefix, text and newline in one buffer, so that a single fwrite and flush hand the line
 * over together.
 */
#include "console/whole_line.h"

#include <string>

namespace kestral::console {

void writeWholeLine(std::FILE* stream, std::string_view prefix, std::string_view text) {
    std::string line;
    line.reserve(prefix.size() + text.size() + 1);
    line.append(prefix).append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace kestral::console
