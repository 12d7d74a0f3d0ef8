// Handle-level access to binary files: open, close, size and reads of blocks
// at byte positions. Every call reports its outcome in ECode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/host.h"

namespace kestral::platform {

namespace {

// Handles are the host's descriptors plus 1, so that 0 stays "no handle" even
// when the host gives descriptor 0.
int fdOf(int handle) {
    return handle - 1;
}

}  // namespace

void openFile(RunContext& ctx, std::string_view dosName, Access access, int& handle) {
    HostPath host = resolveExisting(ctx, dosName);
    if (host.fault != PathFault::None) {
        ctx.host.ecode = ecodeOfFault(host.fault);
        return;
    }
    int flags = (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    int fd = ::open(host.path.c_str(), flags);
    if (fd < 0) {
        ctx.host.ecode = ecodeOfErrno(errno);
        return;
    }
    // DOS refuses to open a folder as a file.
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        ctx.host.ecode = ecodeOfErrno(EISDIR);
        return;
    }
    ctx.host.ecode = 0;
    handle = fd + 1;
}

int openFile(RunContext& ctx, std::string_view dosName, Access access) {
    int handle = 0;
    openFile(ctx, dosName, access, handle);
    return handle;
}

void closeFile(RunContext& ctx, int& handle) {
    if (handle <= 0) {
        ctx.host.ecode = ecodeOfErrno(EBADF);
        return;
    }
    // The descriptor is released even when close reports a failure.
    int result = ::close(fdOf(handle));
    ctx.host.ecode = result == 0 ? 0 : ecodeOfErrno(errno);
    handle = 0;
}

std::int32_t fileSize(RunContext& ctx, int handle) {
    if (handle <= 0) {
        ctx.host.ecode = ecodeOfErrno(EBADF);
        return 0;
    }
    off_t end = ::lseek(fdOf(handle), 0, SEEK_END);
    if (end < 0) {
        ctx.host.ecode = ecodeOfErrno(errno);
        return 0;
    }
    if (::lseek(fdOf(handle), 0, SEEK_SET) < 0) {
        ctx.host.ecode = ecodeOfErrno(errno);
        return 0;
    }
    if (end > INT32_MAX) {
        ctx.host.ecode = ecodeOfErrno(EOVERFLOW);
        return 0;
    }
    ctx.host.ecode = 0;
    return static_cast<std::int32_t>(end);
}

std::int32_t readBlock(RunContext& ctx, int handle, std::int32_t position, char* buffer,
                       std::int32_t count) {
    if (handle <= 0) {
        ctx.host.ecode = ecodeOfErrno(EBADF);
        return 0;
    }
    if (position < 0 || count < 0) {
        ctx.host.ecode = ecodeOfErrno(EINVAL);
        return 0;
    }
    int fd = fdOf(handle);
    if (position != 0 && ::lseek(fd, position, SEEK_SET) < 0) {
        ctx.host.ecode = ecodeOfErrno(errno);
        return 0;
    }
    std::int32_t done = 0;
    while (done < count) {
        ssize_t n = ::read(fd, buffer + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ctx.host.ecode = ecodeOfErrno(errno);
            return 0;
        }
        if (n == 0) break;
        done += static_cast<std::int32_t>(n);
    }
    ctx.host.ecode = 0;
    return done;
}

}  // namespace kestral::platform
