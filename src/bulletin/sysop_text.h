#pragma once
// The text files a sysop writes for the bulletins (KESTRAL.RIP, hub
// description files) read line by line, without the DOS end-of-file mark
// (Ctrl-Z, byte 26) that COPY CON and old editors leave at their end.
#include <string_view>

#include "platform/text/line_reader.h"

namespace kestral::bulletin {

struct SysopText {
    platform::LineReader reader;
    std::string_view waiting;  // a line read ahead to learn whether a mark line was the last
    bool haveWaiting = false;
};

// The next line, as platform::nextLine gives it, except that a Ctrl-Z that is
// the file's last byte is dropped, and so is a last line that is nothing but a
// Ctrl-Z. A Ctrl-Z anywhere else stays. False at the end of the file or on a
// read failure (reader.readErrno).
bool nextSysopLine(SysopText& text, std::string_view& line);

}  // namespace kestral::bulletin
