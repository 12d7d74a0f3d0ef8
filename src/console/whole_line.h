#pragma once
// A plain line written to a stream in one piece, so that a line never comes
// apart where another writer appends to the same file (the night's log that
// a crontab line fills from standard output and, through tee, from standard
// error).
#include <cstdio>
#include <string_view>

namespace kestral::console {

// prefix, text and the line end in one write, then flushed.
void writeWholeLine(std::FILE* stream, std::string_view prefix, std::string_view text);

}  // namespace kestral::console
