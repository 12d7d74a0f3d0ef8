// What stands at a host path on a POSIX host.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "platform/dos/dos_path.h"
#include "platform/path_kind.h"

namespace kestral::platform {

namespace {

PathKind kindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return PathKind::File;
    if (S_ISDIR(mode)) return PathKind::Folder;
    if (S_ISFIFO(mode)) return PathKind::Fifo;
    if (S_ISCHR(mode)) return PathKind::CharacterDevice;
    if (S_ISBLK(mode)) return PathKind::BlockDevice;
    if (S_ISSOCK(mode)) return PathKind::Socket;
    return PathKind::Other;
}

}  // namespace

// Follows links one hop at a time with lstat, so that each link's owner can be seen before the
// next path is tried. With two links leading to a folder, the third pass returns Folder, or
// ForeignLink when either link belongs to neither the effective user nor root.
PathKind pathKindAt(const std::string& hostPath) {
    const uid_t self = ::geteuid();
    bool foreignLink = false;
    std::string path = hostPath;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat entry {};
        // A failed first lookup concerns the given path itself; on a later hop a link has already
        // led here.
        if (::lstat(path.c_str(), &entry) != 0)
            return hop == 0 ? PathKind::Nothing : PathKind::DanglingLink;
        if (!S_ISLNK(entry.st_mode)) {
            const PathKind kind = kindOfMode(entry.st_mode);
            // Only a link on the way is then to blame: the file or folder it
            // leads to would do.
            const bool wouldDo = kind == PathKind::File || kind == PathKind::Folder;
            return wouldDo && foreignLink ? PathKind::ForeignLink : kind;
        }
        foreignLink = foreignLink || (entry.st_uid != self && entry.st_uid != 0);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) return PathKind::Other;
        std::string next(target, static_cast<std::size_t>(length));
        // A relative target counts from the link's own folder: "../c" in a link at /a/b/x gives
        // /a/b/../c.
        path = next.front() == '/' ? next : detail::folderOf(path) + "/" + next;
    }
    // Forty links without an end, as in a loop, stop here.
    return PathKind::Other;
}

std::string_view hostWordsOfError(int) {
    return {};
}

}  // namespace kestral::platform
