// Bulletin files on a POSIX host: the temporary file, the rename over the
// target and the care for links, owners and permissions.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "platform/host.h"
#include "platform/interrupts.h"
#include "shared/run_stop.h"

namespace kestral::platform {

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void failWith(OutputFile& file, int err) {
    FileFailure failure = failureOfError(file.dosName, file.targetPath, err);
    discardOutput(file);
    stopWithFileFailure(errorNumberOfErrno(err), std::move(failure));
}

int fdOf(const OutputFile& file) {
    return static_cast<int>(file.file);
}

void writeAll(OutputFile& file, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fdOf(file), data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            failWith(file, errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// A bulletin reached through a symbolic link (a screen shared with another
// node's folder) is replaced where the link leads, so the link itself stays
// and keeps showing the new bulletin. A link that leads nowhere yet names the
// file to create.
std::string followLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) return path;
        std::string next(target, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    return path;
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

OutputFile::~OutputFile() {
    discardOutput(*this);
}

void writePending(OutputFile& file) {
    writeAll(file, file.pending.data(), file.pending.size());
    file.pending.clear();
}

void openTemporaryFor(OutputFile& file, const std::string& targetHostPath) {
    file.targetPath = followLinks(targetHostPath);

    // A target that is already there lends its owner, group and permission bits
    // to the new file.
    struct stat existing {};
    const bool replacing = ::stat(file.targetPath.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode)) failWith(file, EISDIR);

    const std::string stem = folderOf(file.targetPath) + "/." + baseNameOf(file.targetPath) +
                             ".kestral-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0;; ++attempt) {
        std::string candidate = stem + std::to_string(attempt);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            file.file = fd;
            file.temporaryPath = std::move(candidate);
            // Ctrl-C or a kill while the file is written removes it too.
            setPendingTemporary(file.temporaryPath.c_str());
            break;
        }
        if (errno != EEXIST || attempt >= 100) failWith(file, errno);
    }
    if (replacing) {
        // Owner first: a change of owner clears the set-id bits that fchmod then restores.
        keepOwnerAndGroup(fdOf(file), existing);
        if (::fchmod(fdOf(file), existing.st_mode & 07777) != 0) failWith(file, errno);
    }
}

void commitOutput(OutputFile& file) {
    if (file.file == kNoHostFile) return;
    writePending(file);
    if (::fsync(fdOf(file)) != 0) failWith(file, errno);
    const int fd = fdOf(file);
    file.file = kNoHostFile;
    if (::close(fd) != 0) failWith(file, errno);
    if (::rename(file.temporaryPath.c_str(), file.targetPath.c_str()) != 0) failWith(file, errno);
    setPendingTemporary(nullptr);
    file.temporaryPath.clear();
    syncFolder(folderOf(file.targetPath));
}

void discardOutput(OutputFile& file) {
    if (file.file != kNoHostFile) {
        ::close(fdOf(file));
        file.file = kNoHostFile;
    }
    if (!file.temporaryPath.empty()) {
        setPendingTemporary(nullptr);
        ::unlink(file.temporaryPath.c_str());
        file.temporaryPath.clear();
    }
    file.pending.clear();
}

}  // namespace kestral::platform
