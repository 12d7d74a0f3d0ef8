// Bulletin files on a POSIX host: the temporary file, the rename over the
// target and the care for links, owners, permissions and what else may stand
// at the target's path.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>
#include <vector>

#include "platform/dos/dos_path.h"
#include "platform/host_io.h"

namespace kestral::platform {

namespace {

using detail::folderOf;

int fdOf(const OutputFile& file) {
    return static_cast<int>(file.file);
}

// Where a bulletin's bytes go: the regular file at the path, or the one a
// symbolic link leads to (a screen shared with another node's folder), so the
// link itself stays and keeps showing the new bulletin; a missing file at the
// path itself is created. A link that leads nowhere, a link of another
// account (one planted in a shared display folder could aim a root run at
// any file), a folder link of another account anywhere on the way, and
// anything but a regular file (a device such as /dev/null, a FIFO, a socket,
// a folder) are refused: err is set and nothing is written.
struct Target {
    std::string path;
    int err = 0;
};

bool linkOfAnotherAccount(const struct stat& st) {
    const uid_t self = ::geteuid();
    return S_ISLNK(st.st_mode) && st.st_uid != self && st.st_uid != 0;
}

// The first folder on the way to the path that is a link of another account
// (a display folder swapped for a link to elsewhere); "" when there is none.
std::string foreignFolderLink(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0 && linkOfAnotherAccount(st)) return folder;
    }
    return {};
}

Target settleTarget(const std::string& given) {
    constexpr int kNotARegularFile = EISDIR;  // the run's error 75
    // A refusal names the bulletin's own path, where the sysop looks, or the
    // link on the way that is to blame.
    std::string path = given;
    for (int hop = 0; hop < 40; ++hop) {
        if (std::string link = foreignFolderLink(path); !link.empty())
            return {std::move(link), kNotARegularFile};
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return {hop == 0 ? path : given, hop == 0 ? 0 : kNotARegularFile};
            return {given, errno};
        }
        if (S_ISREG(st.st_mode)) {
            // A file the account may not write is one its owner keeps; the
            // rename would replace it all the same.
            if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
                return {path, kReadOnlyTarget};
            return {path, 0};
        }
        if (!S_ISLNK(st.st_mode)) return {given, kNotARegularFile};
        if (linkOfAnotherAccount(st)) return {given, kNotARegularFile};
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) return {given, length < 0 ? errno : kNotARegularFile};
        std::string next(target, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    return {given, ELOOP};
}

// Whether the path still names the open file.
bool stillNamed(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Temporaries of this bulletin left by runs that were killed outright (no
// handler runs for SIGKILL or a power cut). A run holds a lock on each of its
// temporaries for as long as it lives, which the host lets go when it dies:
// an unlocked one is a dead run's, whatever process now has its id (a reused
// one, or the same one under wine). Only regular files are removed, each
// under the lock, so that two runs never both take one for stale.
void removeStaleTemporaries(const std::string& folder, const std::string& bulletinName) {
    std::vector<std::string> names;
    if (hostio::folderEntries(folder, names) != 0) return;
    for (const std::string& name : names) {
        if (processOfTemporary(name, bulletinName) == 0) continue;
        const std::string path = folder + "/" + name;
        const int fd =
            ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

// A bulletin that a root run (from cron) replaces keeps the owner and group
// of the file it replaces, so the sysop's own account can still edit or remove
// it. Best effort: an ordinary user can at most keep the group, and only when
// it belongs to that group; either way the bulletin is still written.
void keepOwnerAndGroup(int fd, const struct stat& earlier) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return;
    if (now.st_uid == earlier.st_uid && now.st_gid == earlier.st_gid) return;
    if (::fchown(fd, earlier.st_uid, earlier.st_gid) == 0) return;
    if (now.st_gid != earlier.st_gid) {
        [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), earlier.st_gid);
    }
}

// Makes the rename itself durable; a folder that cannot be synced (some file
// systems refuse) does not undo a bulletin that is already in place.
void syncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    (void)::fsync(dir);
    ::close(dir);
}

}  // namespace

void writeHostBytes(OutputFile& file, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fdOf(file), data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            failOutput(file, errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

int syncToDisk(HostFile file) {
    return ::fsync(static_cast<int>(file)) == 0 ? 0 : errno;
}

void startWritingToDisk(HostFile file) {
#if defined(__linux__)
    (void)::sync_file_range(static_cast<int>(file), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)file;
#endif
}

int createTemporary(const std::string& hostPath, HostFile& file) {
    const int fd =
        ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    // Held until the file is put in place or removed: the mark of a live
    // run. Another run's cleanup may have taken the file for stale in the
    // moment before the lock: then it is gone, and the next name is tried.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && !stillNamed(fd, hostPath)) {
        ::close(fd);
        return EEXIST;
    }
    file = fd;
    return 0;
}

TargetRefusal targetRefusal(const std::string& targetHostPath) {
    const Target target = settleTarget(targetHostPath);
    return {target.err, target.err == 0 ? targetHostPath : target.path};
}

void openTemporaryFor(OutputFile& file, const std::string& targetHostPath) {
    const Target target = settleTarget(targetHostPath);
    if (target.err != 0) stopOnRefusedTarget(file, target.path, target.err);
    file.targetPath = target.path;

    // A target that is already there lends its owner, group and permission bits
    // to the new file.
    struct stat existing {};
    const bool replacing = ::stat(file.targetPath.c_str(), &existing) == 0;

    const std::string folder = folderOf(file.targetPath);
    const std::string name = baseNameOf(file.targetPath);
    removeStaleTemporaries(folder, name);
    makeTemporary(file, folder + "/", name);
    if (replacing) {
        // Owner first: a change of owner clears the set-id bits that fchmod then restores.
        keepOwnerAndGroup(fdOf(file), existing);
        if (::fchmod(fdOf(file), existing.st_mode & 07777) != 0) failOutput(file, errno);
    }
}

void renameOutput(OutputFile& file) {
    if (::rename(file.temporaryPath.c_str(), file.targetPath.c_str()) != 0) failOutput(file, errno);
    forgetTemporary(file);
    // The bytes are on disk already: a failing close takes nothing from them.
    (void)::close(fdOf(file));
    file.file = kNoHostFile;
    file.complete = false;
    file.onDisk = false;
}

void syncFoldersOf(const std::vector<std::string>& targetHostPaths) {
    std::vector<std::string> folders;
    for (const std::string& path : targetHostPaths) {
        std::string folder = folderOf(path);
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
        syncFolder(folder);
        folders.push_back(std::move(folder));
    }
}

void discardOutput(OutputFile& file) {
    // Removed before its lock is let go: no other run takes it for stale meanwhile.
    if (!file.temporaryPath.empty()) {
        // Removed before it is let go: an interrupt in between still removes it.
        ::unlink(file.temporaryPath.c_str());
        forgetTemporary(file);
    }
    if (file.file != kNoHostFile) {
        ::close(fdOf(file));
        file.file = kNoHostFile;
    }
    file.complete = false;
    file.onDisk = false;
    file.pending.clear();
}

}  // namespace kestral::platform
