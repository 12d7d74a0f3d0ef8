// Handle-level access to binary files: open, close, size and reads of blocks
// at byte positions. Every call reports its outcome in ECode.
#include "platform/dos/binary_file.h"

#include <cerrno>
#include <cstdint>

#include "platform/dos/dos_path.h"
#include "platform/dos/error_codes.h"
#include "platform/dos/file_failure.h"
#include "platform/dos/host_state.h"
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

// A failure of a service on an open handle, named by the names it was opened by.
void failOnHandle(HostState& host, int handle, int err) {
    host.ecode = ecodeOfErrno(err);
    host.failure = {};
    for (const HandleName& open : host.openNames)
        if (open.handle == handle) host.failure = failureOfError(open.dosName, open.hostName, err);
}

void succeed(HostState& host) {
    host.ecode = ECode::Success;
    host.failure = {};
}

void forgetHandle(HostState& host, int handle) {
    auto& open = host.openNames;
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->handle == handle) {
            open.erase(it);
            return;
        }
    }
}

}  // namespace

void openFile(HostState& host, std::string_view dosName, Access access, int& handle) {
    HostPath target = resolveExisting(host.drives, dosName);
    if (target.fault != PathFault::None) {
        host.ecode = ecodeOfFault(target.fault);
        host.failure = failureOfPath(host.drives, dosName, target);
        return;
    }
    HostFile file = kNoHostFile;
    const auto mode =
        access == Access::ReadWrite ? hostio::OpenMode::ReadWrite : hostio::OpenMode::Read;
    if (const int err = hostio::openExisting(target.path, mode, file); err != 0) {
        host.ecode = ecodeOfErrno(err);
        host.failure = failureOfError(dosName, target.path, err);
        return;
    }
    // DOS refuses to open a folder as a file.
    if (hostio::isFolder(file)) {
        hostio::close(file);
        host.ecode = ecodeOfErrno(EISDIR);
        host.failure = failureOfError(dosName, target.path, EISDIR);
        return;
    }
    succeed(host);
    handle = handleFor(host, file);
    host.openNames.push_back({handle, std::string(dosName), target.path});
}

int openFile(HostState& host, std::string_view dosName, Access access) {
    int handle = 0;
    openFile(host, dosName, access, handle);
    return handle;
}

void closeFile(HostState& host, int& handle) {
    HostFile* file = fileOf(host, handle);
    if (file == nullptr) {
        failOnHandle(host, handle, EBADF);
        return;
    }
    // The file is released even when closing reports a failure.
    const int err = hostio::close(*file);
    *file = kNoHostFile;
    if (err == 0)
        succeed(host);
    else
        failOnHandle(host, handle, err);
    forgetHandle(host, handle);
    handle = 0;
}

std::int32_t fileSize(HostState& host, int handle) {
    HostFile* file = fileOf(host, handle);
    if (file == nullptr) {
        failOnHandle(host, handle, EBADF);
        return 0;
    }
    std::int64_t end = 0;
    if (const int err = hostio::seekToEnd(*file, end); err != 0) {
        failOnHandle(host, handle, err);
        return 0;
    }
    if (const int err = hostio::seekTo(*file, 0); err != 0) {
        failOnHandle(host, handle, err);
        return 0;
    }
    if (end > INT32_MAX) {
        failOnHandle(host, handle, EOVERFLOW);
        return 0;
    }
    succeed(host);
    return static_cast<std::int32_t>(end);
}

std::int32_t readBlock(HostState& host, int handle, std::int32_t position, char* buffer,
                       std::int32_t count) {
    HostFile* file = fileOf(host, handle);
    if (file == nullptr) {
        failOnHandle(host, handle, EBADF);
        return 0;
    }
    if (position < 0 || count < 0) {
        failOnHandle(host, handle, EINVAL);
        return 0;
    }
    if (position != 0) {
        if (const int err = hostio::seekTo(*file, position); err != 0) {
            failOnHandle(host, handle, err);
            return 0;
        }
    }
    std::int32_t done = 0;
    while (done < count) {
        std::size_t got = 0;
        const int err =
            hostio::readSome(*file, buffer + done, static_cast<std::size_t>(count - done), got);
        if (err != 0) {
            failOnHandle(host, handle, err);
            return 0;
        }
        if (got == 0) break;
        done += static_cast<std::int32_t>(got);
    }
    succeed(host);
    return done;
}

}  // namespace kestral::platform
