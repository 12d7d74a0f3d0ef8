// The host's file operations on Windows, through the wide API: names go from
// code page 437 to UTF-16, failures come back as errno values where <cerrno>
// has the same failure and as the system's own code otherwise.
#include "platform/win32/host_io_win32.h"

#include <windows.h>

#include <cerrno>
#include <limits>

#include "platform/dos/dos_path.h"
#include "platform/dos/host_state.h"
#include "platform/host_io.h"
#include "platform/win32/path_kind_win32.h"
#include "platform/win32/wide_name_win32.h"

namespace kestral::platform::hostio {

namespace {

struct CodeEntry {
    DWORD windows;
    int number;
};

// Windows errors that name the same failure as an errno value; the errno
// value turns back into the same DOS error code (ERROR_FILE_NOT_FOUND is
// ENOENT, and ENOENT is ECode 258 = 256 + 2).
constexpr CodeEntry kErrnoOfWindows[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},      {ERROR_PATH_NOT_FOUND, ENOTDIR},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE}, {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_INVALID_HANDLE, EBADF},       {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_INVALID_DRIVE, ENODEV},       {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_SHARING_VIOLATION, EBUSY},    {ERROR_LOCK_VIOLATION, EAGAIN},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_INVALID_PARAMETER, EINVAL},
};

// The run error numbers of the other Windows errors a run may meet.
//   7 out of memory          ERROR_OUTOFMEMORY
//  61 disk full              ERROR_DISK_FULL
//  64 bad file name          ERROR_INVALID_NAME ERROR_BAD_PATHNAME ERROR_FILENAME_EXCED_RANGE
//  70 permission denied      ERROR_WRITE_PROTECT ERROR_USER_MAPPED_FILE
//  71 disk not ready         ERROR_NOT_READY (an empty floppy or CD drive)
//  72 disk-media error       ERROR_CRC ERROR_SEEK ERROR_SECTOR_NOT_FOUND ERROR_WRITE_FAULT
//                            ERROR_READ_FAULT
//  75 path or file access    ERROR_ALREADY_EXISTS
//  76 path not found         ERROR_BAD_NETPATH ERROR_BAD_NET_NAME
//  57 device I/O error       every other error
struct ErrorNumberEntry {
    DWORD windows;
    ErrorNumber number;
};
constexpr ErrorNumberEntry kErrorNumberOfWindows[] = {
    {ERROR_OUTOFMEMORY, ErrorNumber::OutOfMemory},
    {ERROR_DISK_FULL, ErrorNumber::DiskFull},
    {ERROR_INVALID_NAME, ErrorNumber::BadFileName},
    {ERROR_BAD_PATHNAME, ErrorNumber::BadFileName},
    {ERROR_FILENAME_EXCED_RANGE, ErrorNumber::BadFileName},
    {ERROR_WRITE_PROTECT, ErrorNumber::PermissionDenied},
    {ERROR_USER_MAPPED_FILE, ErrorNumber::PermissionDenied},
    {ERROR_NOT_READY, ErrorNumber::DiskNotReady},
    {ERROR_CRC, ErrorNumber::DiskMediaError},
    {ERROR_SEEK, ErrorNumber::DiskMediaError},
    {ERROR_SECTOR_NOT_FOUND, ErrorNumber::DiskMediaError},
    {ERROR_WRITE_FAULT, ErrorNumber::DiskMediaError},
    {ERROR_READ_FAULT, ErrorNumber::DiskMediaError},
    {ERROR_ALREADY_EXISTS, ErrorNumber::PathFileAccessError},
    {ERROR_BAD_NETPATH, ErrorNumber::PathNotFound},
    {ERROR_BAD_NET_NAME, ErrorNumber::PathNotFound},
};

HANDLE handleOf(HostFile file) {
    return reinterpret_cast<HANDLE>(file);
}

std::wstring wide(const std::string& path) {
    return detail::widePath(path);
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

int failureOfWindows(unsigned long error) {
    for (const CodeEntry& entry : kErrnoOfWindows)
        if (entry.windows == error) return entry.number;
    if (error == 0) return EIO;
    return kHostCodeBase + static_cast<int>(error & 0xFFFF);
}

int lastFailure() {
    return failureOfWindows(GetLastError());
}

ErrorNumber errorNumberOfHostCode(int code) {
    for (const ErrorNumberEntry& entry : kErrorNumberOfWindows)
        if (entry.windows == static_cast<DWORD>(code)) return entry.number;
    return ErrorNumber::DeviceIoError;
}

int openExisting(const std::string& path, OpenMode mode, HostFile& file) {
    // A device's name (CON, NUL, COM1) in any folder is the device: refused
    // before it is opened, as a device found open is below.
    if (detail::isDeviceName(path)) return EISDIR;
    const DWORD access = GENERIC_READ | (mode == OpenMode::ReadWrite ? GENERIC_WRITE : 0);
    // Others may go on reading and writing (a mail tool appending to its log).
    const HANDLE handle = CreateFileW(wide(path).c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return lastFailure();
    // Only a file on disk: a folder, or a device such as NUL or COM1, is refused.
    BY_HANDLE_FILE_INFORMATION info{};
    const bool isFile = GetFileType(handle) == FILE_TYPE_DISK &&
                        GetFileInformationByHandle(handle, &info) != 0 &&
                        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    if (!isFile) {
        CloseHandle(handle);
        return EISDIR;
    }
    file = reinterpret_cast<HostFile>(handle);
    return 0;
}

bool isFolder(HostFile file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileInformationByHandle(handleOf(file), &info) != 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {

// One ReadFile, from the position or (given `at`) from an offset; the end of
// the file and a closed pipe give 0 bytes.
int readFileOnce(HostFile file, char* buffer, std::size_t size, OVERLAPPED* at, std::size_t& got) {
    const DWORD ask =
        static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max() / 2));
    DWORD done = 0;
    if (ReadFile(handleOf(file), buffer, ask, &done, at) == 0) {
        const DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) {
            got = 0;
            return 0;
        }
        return failureOfWindows(error);
    }
    got = done;
    return 0;
}

}  // namespace

int readSome(HostFile file, char* buffer, std::size_t size, std::size_t& got) {
    return readFileOnce(file, buffer, size, nullptr, got);
}

int seekTo(HostFile file, std::int64_t position) {
    LARGE_INTEGER to{};
    to.QuadPart = position;
    return SetFilePointerEx(handleOf(file), to, nullptr, FILE_BEGIN) != 0 ? 0 : lastFailure();
}

int readAt(HostFile file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return readFileOnce(file, buffer, size, &at, got);
}

int lengthOf(HostFile file, std::uint64_t& length) {
    LARGE_INTEGER size{};
    if (GetFileSizeEx(handleOf(file), &size) == 0) return lastFailure();
    length = static_cast<std::uint64_t>(size.QuadPart);
    return 0;
}

int seekToEnd(HostFile file, std::int64_t& length) {
    LARGE_INTEGER none{};
    LARGE_INTEGER end{};
    if (SetFilePointerEx(handleOf(file), none, &end, FILE_END) == 0) return lastFailure();
    length = end.QuadPart;
    return 0;
}

int close(HostFile file) {
    return CloseHandle(handleOf(file)) != 0 ? 0 : lastFailure();
}

int entryExists(const std::string& path) {
    return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES ? 0 : lastFailure();
}

int entryReached(const std::string& path) {
    return entryExists(path);
}

int entryStatus(const std::string& path, EntryStatus& status) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data) == 0)
        return lastFailure();
    status.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder
                  : (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0  ? EntryKind::Other
                                                                          : EntryKind::File;
    status.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                            data.nFileSizeLow);
    return 0;
}

// Windows tells whether a file may be made only by making one: a probe file
// of this process's own, removed at once.
int mayCreateIn(const std::string& folder) {
    std::string probe = folder;
    if (probe.empty() || !isSeparator(probe.back())) probe += '/';
    probe += ".kestral-probe-" + std::to_string(GetCurrentProcessId());
    const HANDLE handle =
        CreateFileW(wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS ? 0 : failureOfWindows(error);
    }
    CloseHandle(handle);
    return 0;
}

// Windows folders keep no sticky bit: who may make a file there may replace one.
int mayReplaceIn(const std::string&, const std::string&) {
    return 0;
}

int freeRoomOf(const std::string& folder, FreeRoom& room) {
    ULARGE_INTEGER available{};
    if (GetDiskFreeSpaceExW(wide(folder).c_str(), &available, nullptr, nullptr) == 0)
        return lastFailure();
    room.bytes = available.QuadPart;
    room.files.reset();  // NTFS sets no limit on the number of files
    return 0;
}

bool isDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int folderEntries(const std::string& folder, std::vector<std::string>& names) {
    std::string pattern = folder;
    if (pattern.empty() || !isSeparator(pattern.back())) pattern += '/';
    pattern += '*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(wide(pattern).c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A drive root has no "." entry: an empty one finds nothing at all.
        return error == ERROR_FILE_NOT_FOUND ? 0 : failureOfWindows(error);
    }
    do {
        names.push_back(detail::cp437Name(found.cFileName));
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
    return 0;
}

std::optional<std::string> workingDirectory() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return std::nullopt;
    std::wstring buffer(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, buffer.data());
    if (length == 0 || length >= needed) return std::nullopt;
    buffer.resize(length);
    return hostPathForm(detail::cp437Name(buffer));
}

std::string canonicalPath(const std::string& path) {
    // A text operation, which takes a path of any length in the plain form.
    const std::wstring name = detail::wideName(path);
    const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring buffer(needed, L'\0');
    const DWORD length = GetFullPathNameW(name.c_str(), needed, buffer.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    buffer.resize(length);
    return hostPathForm(detail::cp437Name(buffer));
}

// stat gives every file the same number on Windows: the volume's serial
// number and the file's index tell two files apart.
std::optional<HostIdentity> identity(const std::string& path) {
    const HANDLE handle =
        CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known) return std::nullopt;
    return HostIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

bool isAbsolutePath(std::string_view path) {
    if (path.size() >= 3 && isDriveLetter(path[0]) && path[1] == ':' && isSeparator(path[2]))
        return true;
    // A network folder: \\server\share.
    return path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) &&
           !isSeparator(path[2]);
}

std::string hostPathForm(std::string_view path) {
    std::string form(path);
    for (char& c : form)
        if (c == '\\') c = '/';
    if (form.size() >= 2 && form[1] == ':' && form[0] >= 'a' && form[0] <= 'z')
        form[0] = static_cast<char>(form[0] - 'a' + 'A');
    return form;
}

std::size_t rootLength(std::string_view path) {
    if (path.size() >= 3 && isDriveLetter(path[0]) && path[1] == ':' && isSeparator(path[2]))
        return 3;
    if (!isAbsolutePath(path)) return 0;
    // //server/share: the server's name, then the share's.
    std::size_t at = path.find_first_of("/\\", 2);
    if (at == std::string_view::npos) return path.size();
    at = path.find_first_of("/\\", at + 1);
    return at == std::string_view::npos ? path.size() : at;
}

// A letter stands for the host's drive of that letter, when there is one.
std::string defaultDriveFolder(char letter) {
    const DWORD drives = GetLogicalDrives();
    if (letter < 'A' || letter > 'Z' || (drives & (1u << (letter - 'A'))) == 0) return {};
    return std::string{letter, ':', '/'};
}

std::string shownPathForm(std::string_view path) {
    std::string shown(path);
    for (char& c : shown)
        if (c == '/') c = '\\';
    return shown;
}

bool namesIgnoreCase() {
    return true;
}

bool environmentNamesHostFolders() {
    return false;
}

}  // namespace kestral::platform::hostio

namespace kestral::platform {

DriveLetters hostDriveLetters() {
    return DriveLetters::HostsOwn;
}

}  // namespace kestral::platform
