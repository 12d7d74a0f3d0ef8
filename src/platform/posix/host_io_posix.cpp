// The host's file operations on a POSIX system.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos/dos_path.h"
#include "platform/dos/host_state.h"
#include "platform/host_io.h"

namespace kestral::platform::hostio {

namespace {

// Does file and folder work through POSIX calls, for the most part giving back 0 or the errno
// value and passing the data out through a reference. A HostFile is the descriptor itself:
// openExisting hands it out, the reading and seeking calls use it, and close ends it. Questions
// about a path keep no state, so an answer holds only for the moment it was asked.
int fdOf(HostFile file) {
    return static_cast<int>(file);
}

}  // namespace

int openExisting(const std::string& path, OpenMode mode, HostFile& file) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return errno;
    // Anything but a regular file is turned away before it is opened, since opening a device can
    // itself have effects. EISDIR is the shared code for all of them, which hostReason turns into
    // words.
    if (!S_ISREG(info.st_mode)) return EISDIR;
    // Non-blocking for the open alone: an entry swapped for a FIFO since the
    // look above does not hold the run, and is refused below.
    const int flags = (mode == OpenMode::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.c_str(), flags | O_NONBLOCK);
    // A non-blocking open can fail this way while another process holds a lease on the file; the
    // plain open waits for the lease to be given up.
    if (fd < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) fd = ::open(path.c_str(), flags);
    if (fd < 0) return errno;
    // Asks the descriptor, not the name, so the answer is about the file really opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    // Only the non-blocking flag is taken off; the other status flags stay as they were.
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    file = fd;
    return 0;
}

bool isFolder(HostFile file) {
    struct stat info;
    return ::fstat(fdOf(file), &info) == 0 && S_ISDIR(info.st_mode);
}

int readSome(HostFile file, char* buffer, std::size_t size, std::size_t& got) {
    for (;;) {
        const ssize_t n = ::read(fdOf(file), buffer, size);
        // A signal that arrives before any byte is read is no failure, so the read is begun again.
        // A result of 0 with got at 0 is the end of the file, and got may be less than size before
        // that.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        got = static_cast<std::size_t>(n);
        return 0;
    }
}

int seekTo(HostFile file, std::int64_t position) {
    return ::lseek(fdOf(file), static_cast<off_t>(position), SEEK_SET) < 0 ? errno : 0;
}

// Reads at the given offset without moving the file position, so it can be mixed with readSome and
// seekTo.
int readAt(HostFile file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
    for (;;) {
        const ssize_t n = ::pread(fdOf(file), buffer, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        got = static_cast<std::size_t>(n);
        return 0;
    }
}

int lengthOf(HostFile file, std::uint64_t& length) {
    struct stat info;
    if (::fstat(fdOf(file), &info) != 0) return errno;
    length = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

// Unlike lengthOf, this leaves the position at the end, so a later readSome starts there.
int seekToEnd(HostFile file, std::int64_t& length) {
    const off_t end = ::lseek(fdOf(file), 0, SEEK_END);
    if (end < 0) return errno;
    length = end;
    return 0;
}

int close(HostFile file) {
    return ::close(fdOf(file)) == 0 ? 0 : errno;
}

// Looks at the entry itself: a link whose target is missing counts as there, while entryReached
// follows it and gives ENOENT.
int entryExists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? 0 : errno;
}

int entryReached(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? 0 : errno;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Names are added after those already in the vector, with "." and ".." among them where the system
// lists them.
int folderEntries(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return errno;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    return 0;
}

std::optional<std::string> workingDirectory() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return std::nullopt;
    return std::string(buffer);
}

std::string canonicalPath(const std::string& path) {
    char resolved[PATH_MAX];
    // A path that cannot be resolved, such as one that does not exist, comes back unchanged.
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

int entryStatus(const std::string& path, EntryStatus& status) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno;
    status.kind = S_ISREG(info.st_mode)   ? EntryKind::File
                  : S_ISDIR(info.st_mode) ? EntryKind::Folder
                                          : EntryKind::Other;
    status.size = static_cast<std::int64_t>(info.st_size);
    return 0;
}

int mayCreateIn(const std::string& folder) {
    // Making an entry needs both write and search permission on the folder. AT_EACCESS asks for
    // the effective user, as a real open would; the default asks for the real one.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int mayReplaceIn(const std::string& folder, const std::string& path) {
    struct stat folderInfo {};
    struct stat entryInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0) return errno;
    // With no entry to be seen there is nothing to replace.
    if (::lstat(path.c_str(), &entryInfo) != 0) return 0;
    // In a folder with the sticky bit, only root and the owners of the entry or the folder may
    // rename over an entry. User 1000 replacing user 1001's file in a root-owned folder of that
    // kind gets EPERM.
    if ((folderInfo.st_mode & S_ISVTX) == 0) return 0;
    const uid_t self = ::geteuid();
    if (self == 0 || self == entryInfo.st_uid || self == folderInfo.st_uid) return 0;
    return EPERM;
}

int freeRoomOf(const std::string& folder, FreeRoom& room) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return errno;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // give 4096000 bytes. Widening first keeps the product in 64 bits.
    room.bytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    // A file system that reports no files at all keeps no count of them.
    if (info.f_files != 0)
        room.files = static_cast<std::uint64_t>(info.f_favail);
    else
        room.files.reset();
    return 0;
}

std::optional<HostIdentity> identity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    // Device and inode together name one file, so two paths to it, by link or hard link, compare
    // equal.
    return HostIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

ErrorNumber errorNumberOfHostCode(int) {
    return ErrorNumber::DeviceIoError;  // every failure of a POSIX host has its errno
}

bool isAbsolutePath(std::string_view path) {
    return !path.empty() && path[0] == '/';
}

std::string hostPathForm(std::string_view path) {
    return std::string(path);
}

std::size_t rootLength(std::string_view path) {
    return isAbsolutePath(path) ? 1 : 0;
}

std::string defaultDriveFolder(char letter) {
    return letter == 'C' ? std::string("/") : std::string();
}

std::string shownPathForm(std::string_view path) {
    return std::string(path);
}

bool namesIgnoreCase() {
    return false;
}

bool environmentNamesHostFolders() {
    return true;
}

}  // namespace kestral::platform::hostio

namespace kestral::platform {

DriveLetters hostDriveLetters() {
    return DriveLetters::MappedOnly;
}

}  // namespace kestral::platform
