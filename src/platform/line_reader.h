#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestral::platform {

// A text file read as a stream of lines through one reused buffer. A line ends
// at CR (an LF right after it is skipped) or at a lone LF. Memory is bounded by
// the longest line, never by the file's size.
struct LineReader {
    int fd = -1;
    std::vector<char> buffer;
    std::size_t begin = 0;  // first unread byte
    std::size_t end = 0;    // one past the last byte in the buffer
    bool eof = false;       // the file has no more bytes to give
    bool skipLf = false;    // the last line ended at a CR at the buffer's end
    int readErrno = 0;      // errno of a failed read, 0 when none
    // The next CR and the next LF at or after the scan position, each found
    // once with memchr and kept until passed; `end` when the buffer has none.
    std::size_t nextCr = 0;
    std::size_t nextLf = 0;
};

// Opens a host file for reading; returns errno on failure, 0 on success.
int openLines(LineReader& reader, const std::string& hostPath);

// The next line, without its end; false at the end of the file or on a read
// failure (then reader.readErrno is set). The view lives until the next call.
bool nextLine(LineReader& reader, std::string_view& line);

void closeLines(LineReader& reader);

}  // namespace kestral::platform
