// A disk that fails part-way through one file, for the program's tests:
// loaded into the program (LD_PRELOAD), it makes every read of the file named
// by FAILING_READ_FILE (the last part of its path) that reaches the byte
// offset FAILING_READ_AT fail with an input/output error, and a read that
// would run past that offset stop short of it, as a bad block there would.
// Reads at an offset (pread) fail and stop short the same way. Every other
// read goes through unchanged. The file fails at the same place
// however often, and on whichever thread, it is read.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using ReadCall = ssize_t (*)(int, void*, size_t);
using ReadAtCall = ssize_t (*)(int, void*, size_t, off_t);

struct Fault {
    std::string file;  // "/" + the name the failing file's path ends with
    off_t at = -1;
};

const Fault& fault() {
    static const Fault f = [] {
        Fault made;
        const char* file = std::getenv("FAILING_READ_FILE");
        const char* at = std::getenv("FAILING_READ_AT");
        if (file != nullptr && at != nullptr) {
            made.file = std::string("/") + file;
            made.at = static_cast<off_t>(std::strtoll(at, nullptr, 10));
        }
        return made;
    }();
    return f;
}

bool isTheFailingFile(int fd, const Fault& f) {
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) < f.file.size()) return false;
    return std::memcmp(path + length - f.file.size(), f.file.data(), f.file.size()) == 0;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    static const auto real = reinterpret_cast<ReadCall>(::dlsym(RTLD_NEXT, "read"));
    const Fault& f = fault();
    if (f.at >= 0 && isTheFailingFile(fd, f)) {
        const off_t position = ::lseek(fd, 0, SEEK_CUR);
        if (position >= f.at) {
            errno = EIO;
            return -1;
        }
        if (position >= 0 && static_cast<off_t>(count) > f.at - position)
            count = static_cast<size_t>(f.at - position);
    }
    return real(fd, buffer, count);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    static const auto real = reinterpret_cast<ReadAtCall>(::dlsym(RTLD_NEXT, "pread"));
    const Fault& f = fault();
    if (f.at >= 0 && isTheFailingFile(fd, f)) {
        if (offset >= f.at) {
            errno = EIO;
            return -1;
        }
        if (static_cast<off_t>(count) > f.at - offset) count = static_cast<size_t>(f.at - offset);
    }
    return real(fd, buffer, count, offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
    return pread(fd, buffer, count, offset);
}
