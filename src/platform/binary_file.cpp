// Handle-level access to binary files: open, close, size and reads of blocks
// at byte positions. Every call reports its outcome in ECode.
#include <cerrno>
#include <cstdint>

#include "platform/host.h"
#include "platform/host_io.h"

namespace kestral::platform {

namespace {

// The open file of a handle, or nullptr for 0 and any handle not open.
HostFile* fileOf(HostState& host, int handle) {
    if (handle <= 0 || static_cast<std::size_t>(handle) > host.openFiles.size()) return nullptr;
    HostFile& file = host.openFiles[static_cast<std::size_t>(handle - 1)];
    return file == kNoHostFile ? nullptr : &file;
}

// A handle for a file just opened: the first free slot, numbered from 1 so
// that 0 stays "no handle".
int handleFor(HostState& host, HostFile file) {
    for (std::size_t i = 0; i < host.openFiles.size(); ++i) {
        if (host.openFiles[i] == kNoHostFile) {
            host.openFiles[i] = file;
            return static_cast<int>(i) + 1;
        }
    }
    host.openFiles.push_back(file);
    return static_cast<int>(host.openFiles.size());
}

}  // namespace

void openFile(HostState& host, std::string_view dosName, Access access, int& handle) {
    HostPath target = resolveExisting(host.drives, dosName);
    if (target.fault != PathFault::None) {
        host.ecode = ecodeOfFault(target.fault);
        return;
    }
    HostFile file = kNoHostFile;
    const auto mode =
        access == Access::ReadWrite ? hostio::OpenMode::ReadWrite : hostio::OpenMode::Read;
    if (const int err = hostio::openExisting(target.path, mode, file); err != 0) {
        host.ecode = ecodeOfErrno(err);
        return;
    }
    // DOS refuses to open a folder as a file.
    if (hostio::isFolder(file)) {
        hostio::close(file);
        host.ecode = ecodeOfErrno(EISDIR);
        return;
    }
    host.ecode = 0;
    handle = handleFor(host, file);
}

int openFile(HostState& host, std::string_view dosName, Access access) {
    int handle = 0;
    openFile(host, dosName, access, handle);
    return handle;
}

void closeFile(HostState& host, int& handle) {
    HostFile* file = fileOf(host, handle);
    if (file == nullptr) {
        host.ecode = ecodeOfErrno(EBADF);
        return;
    }
    // The file is released even when closing reports a failure.
    const int err = hostio::close(*file);
    *file = kNoHostFile;
    host.ecode = err == 0 ? 0 : ecodeOfErrno(err);
    handle = 0;
}

std::int32_t fileSize(HostState& host, int handle) {
    HostFile* file = fileOf(host, handle);
    if (file == nullptr) {
        host.ecode = ecodeOfErrno(EBADF);
        return 0;
    }
    std::int64_t end = 0;
    if (const int err = hostio::seekToEnd(*file, end); err != 0) {
        host.ecode = ecodeOfErrno(err);
        return 0;
    }
    if (const int err = hostio::seekTo(*file, 0); err != 0) {
        host.ecode = ecodeOfErrno(err);
        return 0;
    }
    if (end > INT32_MAX) {
        host.ecode = ecodeOfErrno(EOVERFLOW);
        return 0;
    }
    host.ecode = 0;
    return static_cast<std::int32_t>(end);
}

std::int32_t readBlock(HostState& host, int handle, std::int32_t position, char* buffer,
                       std::int32_t count) {
    HostFile* file = fileOf(host, handle);
    if (file == nullptr) {
        host.ecode = ecodeOfErrno(EBADF);
        return 0;
    }
    if (position < 0 || count < 0) {
        host.ecode = ecodeOfErrno(EINVAL);
        return 0;
    }
    if (position != 0) {
        if (const int err = hostio::seekTo(*file, position); err != 0) {
            host.ecode = ecodeOfErrno(err);
            return 0;
        }
    }
    std::int32_t done = 0;
    while (done < count) {
        std::size_t got = 0;
        const int err =
            hostio::readSome(*file, buffer + done, static_cast<std::size_t>(count - done), got);
        if (err != 0) {
            host.ecode = ecodeOfErrno(err);
            return 0;
        }
        if (got == 0) break;
        done += static_cast<std::int32_t>(got);
    }
    host.ecode = 0;
    return done;
}

}  // namespace kestral::platform
