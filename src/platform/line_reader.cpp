#include "platform/line_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kestral::platform {

namespace {
constexpr std::size_t kInitialBuffer = 256 * 1024;

// Moves the unread bytes to the front and reads more after them, growing the
// buffer only when a single line fills it. Returns false at end of file.
bool refill(LineReader& r) {
    if (r.eof) return false;
    if (r.begin > 0) {
        std::memmove(r.buffer.data(), r.buffer.data() + r.begin, r.end - r.begin);
        r.end -= r.begin;
        r.begin = 0;
    }
    if (r.end == r.buffer.size()) r.buffer.resize(r.buffer.size() * 2);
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
        r.end += static_cast<std::size_t>(n);
        return true;
    }
}
}  // namespace

int openLines(LineReader& reader, const std::string& hostPath) {
    closeLines(reader);
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    reader.fd = fd;
    if (reader.buffer.size() < kInitialBuffer) reader.buffer.resize(kInitialBuffer);
    reader.begin = reader.end = 0;
    reader.eof = false;
    reader.skipLf = false;
    reader.readErrno = 0;
    return 0;
}

bool nextLine(LineReader& r, std::string_view& line) {
    if (r.fd < 0) return false;
    std::size_t scanFrom = r.begin;
    for (;;) {
        if (r.skipLf) {
            if (r.begin == r.end && !refill(r)) {
                if (r.readErrno) return false;
            }
            if (r.begin < r.end && r.buffer[r.begin] == '\n') ++r.begin;
            if (r.begin < r.end || r.eof) r.skipLf = false;
            scanFrom = r.begin;
            if (r.skipLf) continue;
        }
        const char* base = r.buffer.data();
        const char* from = base + scanFrom;
        const char* stop = base + r.end;
        const char* hit = nullptr;
        for (const char* p = from; p < stop; ++p) {
            if (*p == '\r' || *p == '\n') {
                hit = p;
                break;
            }
        }
        if (hit) {
            line = std::string_view(base + r.begin, static_cast<std::size_t>(hit - (base + r.begin)));
            r.begin = static_cast<std::size_t>(hit - base) + 1;
            if (*hit == '\r') {
                if (r.begin < r.end) {
                    if (r.buffer[r.begin] == '\n') ++r.begin;
                } else {
                    r.skipLf = true;
                }
            }
            return true;
        }
        std::size_t pending = r.end - r.begin;
        if (!refill(r)) {
            if (r.readErrno) return false;
            if (pending == 0 && r.begin == r.end) return false;
            line = std::string_view(r.buffer.data() + r.begin, r.end - r.begin);
            r.begin = r.end;
            return true;
        }
        scanFrom = r.begin + pending;
    }
}

void closeLines(LineReader& reader) {
    if (reader.fd >= 0) ::close(reader.fd);
    reader.fd = -1;
}

}  // namespace kestral::platform
