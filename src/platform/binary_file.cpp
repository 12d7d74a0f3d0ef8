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

// A failure of a service on an open handle, named by the names it was opened by.
void failOnHandle(RunContext& ctx, int handle, int err) {
    ctx.host.ecode = ecodeOfErrno(err);
    ctx.host.failure = {};
    for (const HandleName& open : ctx.host.openHandles)
        if (open.handle == handle)
            ctx.host.failure = failureOfErrno(open.dosName, open.hostName, err);
}

void succeed(RunContext& ctx) {
    ctx.host.ecode = 0;
    ctx.host.failure = {};
}

void forgetHandle(RunContext& ctx, int handle) {
    auto& open = ctx.host.openHandles;
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->handle == handle) {
            open.erase(it);
            return;
        }
    }
}

}  // namespace

void openFile(RunContext& ctx, std::string_view dosName, Access access, int& handle) {
    HostPath host = resolveExisting(ctx, dosName);
    if (host.fault != PathFault::None) {
        ctx.host.ecode = ecodeOfFault(host.fault);
        ctx.host.failure = failureOfPath(ctx, dosName, host);
        return;
    }
    int flags = (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    int fd = ::open(host.path.c_str(), flags);
    if (fd < 0) {
        const int err = errno;
        ctx.host.ecode = ecodeOfErrno(err);
        ctx.host.failure = failureOfErrno(dosName, host.path, err);
        return;
    }
    // DOS refuses to open a folder as a file.
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        ctx.host.ecode = ecodeOfErrno(EISDIR);
        ctx.host.failure = failureOfErrno(dosName, host.path, EISDIR);
        return;
    }
    succeed(ctx);
    handle = fd + 1;
    ctx.host.openHandles.push_back({handle, std::string(dosName), host.path});
}

int openFile(RunContext& ctx, std::string_view dosName, Access access) {
    int handle = 0;
    openFile(ctx, dosName, access, handle);
    return handle;
}

void closeFile(RunContext& ctx, int& handle) {
    if (handle <= 0) {
        failOnHandle(ctx, handle, EBADF);
        return;
    }
    // The descriptor is released even when close reports a failure.
    int result = ::close(fdOf(handle));
    if (result == 0)
        succeed(ctx);
    else
        failOnHandle(ctx, handle, errno);
    forgetHandle(ctx, handle);
    handle = 0;
}

std::int32_t fileSize(RunContext& ctx, int handle) {
    if (handle <= 0) {
        failOnHandle(ctx, handle, EBADF);
        return 0;
    }
    off_t end = ::lseek(fdOf(handle), 0, SEEK_END);
    if (end < 0) {
        failOnHandle(ctx, handle, errno);
        return 0;
    }
    if (::lseek(fdOf(handle), 0, SEEK_SET) < 0) {
        failOnHandle(ctx, handle, errno);
        return 0;
    }
    if (end > INT32_MAX) {
        failOnHandle(ctx, handle, EOVERFLOW);
        return 0;
    }
    succeed(ctx);
    return static_cast<std::int32_t>(end);
}

std::int32_t readBlock(RunContext& ctx, int handle, std::int32_t position, char* buffer,
                       std::int32_t count) {
    if (handle <= 0) {
        failOnHandle(ctx, handle, EBADF);
        return 0;
    }
    if (position < 0 || count < 0) {
        failOnHandle(ctx, handle, EINVAL);
        return 0;
    }
    int fd = fdOf(handle);
    if (position != 0 && ::lseek(fd, position, SEEK_SET) < 0) {
        failOnHandle(ctx, handle, errno);
        return 0;
    }
    std::int32_t done = 0;
    while (done < count) {
        ssize_t n = ::read(fd, buffer + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failOnHandle(ctx, handle, errno);
            return 0;
        }
        if (n == 0) break;
        done += static_cast<std::int32_t>(n);
    }
    succeed(ctx);
    return done;
}

}  // namespace kestral::platform
