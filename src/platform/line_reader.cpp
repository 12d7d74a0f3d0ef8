#include "platform/line_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kestral::platform {

namespace {
// Large reads keep the system-call count low; the buffer stays in the cache.
constexpr std::size_t kInitialBuffer = 256 * 1024;

std::size_t findByte(const LineReader& r, std::size_t from, char byte) {
    const void* hit = std::memchr(r.buffer.data() + from, byte, r.end - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - r.buffer.data()) : r.end;
}

// Moves the unread bytes to the front and reads more after them, growing the
// buffer only when a single line fills it. Returns false at end of file.
bool refill(LineReader& r) {
    if (r.eof) return false;
    if (r.begin > 0) {
        std::memmove(r.buffer.data(), r.buffer.data() + r.begin, r.end - r.begin);
        r.end -= r.begin;
        r.nextCr -= std::min(r.nextCr, r.begin);
        r.nextLf -= std::min(r.nextLf, r.begin);
        r.begin = 0;
    }
    if (r.end == r.buffer.size()) r.buffer.resize(std::max<std::size_t>(r.buffer.size() * 2, 64));
    for (;;) {
        ssize_t n = ::read(r.fd, r.buffer.data() + r.end, r.buffer.size() - r.end);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.readErrno = errno;
            r.eof = true;
            return false;
        }
        if (n == 0) {
            r.eof = true;
            return false;
        }
        // A cached "none in the buffer" now means "none before the new bytes".
        std::size_t oldEnd = r.end;
        r.end += static_cast<std::size_t>(n);
        if (r.nextCr >= oldEnd) r.nextCr = findByte(r, oldEnd, '\r');
        if (r.nextLf >= oldEnd) r.nextLf = findByte(r, oldEnd, '\n');
        return true;
    }
}

// The first CR or LF at or after `from`, or r.end when the buffer has none.
std::size_t lineEndFrom(LineReader& r, std::size_t from) {
    if (r.nextCr < from) r.nextCr = findByte(r, from, '\r');
    if (r.nextLf < from) r.nextLf = findByte(r, from, '\n');
    return std::min(r.nextCr, r.nextLf);
}
}  // namespace

int openLines(LineReader& reader, const std::string& hostPath) {
    closeLines(reader);
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    reader.fd = fd;
    if (reader.buffer.size() < kInitialBuffer) reader.buffer.resize(kInitialBuffer);
    reader.begin = reader.end = 0;
    reader.nextCr = reader.nextLf = 0;
    reader.eof = false;
    reader.skipLf = false;
    reader.readErrno = 0;
    return 0;
}

bool nextLine(LineReader& r, std::string_view& line) {
    if (r.fd < 0) return false;
    if (r.skipLf) {
        // The CR that ended the last line was the buffer's last byte.
        if (r.begin == r.end && !refill(r) && r.readErrno) return false;
        if (r.begin < r.end && r.buffer[r.begin] == '\n') ++r.begin;
        r.skipLf = false;
    }
    std::size_t at = lineEndFrom(r, r.begin);
    while (at == r.end) {
        std::size_t pending = r.end - r.begin;
        if (!refill(r)) {
            if (r.readErrno) return false;
            if (pending == 0) return false;
            line = std::string_view(r.buffer.data() + r.begin, r.end - r.begin);
            r.begin = r.end;
            return true;
        }
        at = std::min(r.nextCr, r.nextLf);
    }
    const char* base = r.buffer.data();
    line = std::string_view(base + r.begin, at - r.begin);
    r.begin = at + 1;
    if (base[at] == '\r') {
        if (r.begin < r.end) {
            if (base[r.begin] == '\n') ++r.begin;
        } else {
            r.skipLf = true;
        }
    }
    return true;
}

void closeLines(LineReader& reader) {
    if (reader.fd >= 0) ::close(reader.fd);
    reader.fd = -1;
}

}  // namespace kestral::platform
