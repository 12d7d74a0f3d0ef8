// Bulletin files on Windows: the temporary file beside the target, flushed to
// disk and put in the target's place by ReplaceFileW (which keeps the target's
// attributes and security) or MoveFileExW, waiting a little for a caller or a
// door that has the old bulletin open.
#include <windows.h>

#include <cerrno>
#include <limits>
#include <vector>

#include "platform/dos/dos_path.h"
#include "platform/host_io.h"
#include "platform/output_file.h"
#include "platform/win32/host_io_win32.h"
#include "platform/win32/path_kind_win32.h"
#include "platform/win32/wide_name_win32.h"

namespace kestral::platform {

namespace {

// A bulletin held open by another program is retried this often, this long apart.
constexpr int kReplaceAttempts = 30;
constexpr DWORD kReplacePauseMs = 100;

HANDLE handleOf(const OutputFile& file) {
    return reinterpret_cast<HANDLE>(file.file);
}

// 0 when the target may be replaced: nothing there, or a file on disk; EISDIR
// for a folder, a link or a device's name (NUL, COM1); kReadOnlyTarget for a
// file with the read-only attribute, which ReplaceFileW would drop without a
// word.
int refusalOf(const std::string& targetHostPath) {
    if (detail::isDeviceName(targetHostPath)) return EISDIR;
    const DWORD attributes = GetFileAttributesW(detail::widePath(targetHostPath).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : hostio::failureOfWindows(error);
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return EISDIR;
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? kReadOnlyTarget : 0;
}

// The old bulletin is still open in another program: a caller's door, a
// virus scanner, or a reader that did not share deleting. Windows then refuses
// the replace with a sharing violation, a refused removal of the old file, or
// (wine, and a file whose deletion is pending) access denied.
bool isBusy(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_ACCESS_DENIED;
}

// The temporary file takes the target's place: 0, or the Windows error.
DWORD replaceTarget(const std::wstring& target, const std::wstring& temporary) {
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr) != 0)
        return 0;
    if (MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
        return 0;
    return GetLastError();
}

// Temporaries of this bulletin left by runs that were ended outright (killed
// from the task manager, a power cut). A run keeps each of its temporaries
// open, shared with no other writer, for as long as it lives, and Windows
// closes them when it dies: one that opens for this program alone is a dead
// run's, whatever process now has its id (under wine every first process of
// a fresh server has the same one). It is removed through that open.
void removeStaleTemporaries(const std::string& folder, const std::string& bulletinName) {
    std::vector<std::string> names;
    if (hostio::folderEntries(folder, names) != 0) return;
    for (const std::string& entry : names) {
        if (processOfTemporary(entry, bulletinName) == 0) continue;
        const std::wstring path = detail::widePath(folder + entry);
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
            continue;
        const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);  // removed as it closes
    }
}

}  // namespace

TargetRefusal targetRefusal(const std::string& targetHostPath) {
    return {refusalOf(targetHostPath), targetHostPath};
}

void writeHostBytes(OutputFile& file, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (WriteFile(handleOf(file), data, piece, &written, nullptr) == 0)
            failOutput(file, hostio::lastFailure());
        data += written;
        size -= written;
    }
}

int syncToDisk(HostFile file) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(file)) != 0 ? 0 : hostio::lastFailure();
}

// Windows has no write without a wait: FlushFileBuffers before the renames does it all.
void startWritingToDisk(HostFile) {}

// Others may read it, and Ctrl-C's handler may delete it while it is open.
int createTemporary(const std::string& hostPath, HostFile& file) {
    const HANDLE handle = CreateFileW(detail::widePath(hostPath).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                   ? EEXIST
                   : hostio::failureOfWindows(error);
    }
    file = reinterpret_cast<HostFile>(handle);
    return 0;
}

void openTemporaryFor(OutputFile& file, const std::string& targetHostPath) {
    file.targetPath = targetHostPath;
    // Only a file on disk is replaced: a folder or a link is refused (75), a
    // file marked read-only kept (70).
    const int refusal = refusalOf(file.targetPath);
    if (refusal != 0) stopOnRefusedTarget(file, file.targetPath, refusal);

    std::string folder = detail::folderOf(file.targetPath);
    if (folder.back() != '/') folder += '/';
    const std::string name = baseNameOf(file.targetPath);
    removeStaleTemporaries(folder, name);
    makeTemporary(file, folder, name);
}

// Windows keeps a folder's entries itself: there is no folder to sync.
void syncFoldersOf(const std::vector<std::string>&) {}

void renameOutput(OutputFile& file) {
    // Closed just before the replace, which takes a file no one holds.
    const HANDLE handle = handleOf(file);
    file.file = kNoHostFile;
    file.complete = false;
    file.onDisk = false;
    if (CloseHandle(handle) == 0) failOutput(file, hostio::lastFailure());
    const std::wstring target = detail::widePath(file.targetPath);
    const std::wstring temporary = detail::widePath(file.temporaryPath);
    DWORD error = replaceTarget(target, temporary);
    for (int attempt = 1; error != 0 && isBusy(error) && attempt < kReplaceAttempts; ++attempt) {
        Sleep(kReplacePauseMs);
        error = replaceTarget(target, temporary);
    }
    // A target still held after the retries is told as in use, whatever the
    // words Windows had for it.
    if (error != 0) failOutput(file, isBusy(error) ? EBUSY : hostio::failureOfWindows(error));
    forgetTemporary(file);
}

void discardOutput(OutputFile& file) {
    if (file.file != kNoHostFile) {
        CloseHandle(handleOf(file));
        file.file = kNoHostFile;
    }
    file.complete = false;
    file.onDisk = false;
    if (!file.temporaryPath.empty()) {
        // Removed before it is let go: an interrupt in between still removes it.
        DeleteFileW(detail::widePath(file.temporaryPath).c_str());
        forgetTemporary(file);
    }
    file.pending.clear();
}

}  // namespace kestral::platform
