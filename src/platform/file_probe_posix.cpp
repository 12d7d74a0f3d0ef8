/*
 * Answers, through POSIX calls, whether a DOS-named input can be read and whether a DOS-named
 * output can be put in place. Each probe resolves the name first and returns at the first
 * obstacle, with a state for the caller to branch on and a failure to show. Inputs are judged by
 * opening them, outputs by the rights on their folder, so an output probe opens no file. Nothing
 * is locked, and a later open or rename can still fail.
 */
#include "platform/file_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host.h"

namespace kestral::platform {

namespace {

// "/srv/a.txt" gives "/srv". A bare "a.txt" lies in the working directory, hence ".", and "/a.txt"
// needs its own case because cutting at position 0 would leave an empty path.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::string hostNameOf(const RunContext& ctx, std::string_view dosName) {
    return resolveExisting(ctx, dosName).path;
}

InputProbe probeInput(const RunContext& ctx, std::string_view dosName) {
    InputProbe probe;
    const HostPath host = resolveExisting(ctx, dosName);
    probe.hostName = host.path;
    if (host.fault != PathFault::None) {
        probe.state =
            host.fault == PathFault::AccessRefused ? InputState::Refused : InputState::Missing;
        probe.failure = failureOfPath(ctx, dosName, host);
        return probe;
    }
    struct stat info;
    // stat follows links, so the target of a link is what gets judged; a link that leads nowhere
    // gives ENOENT and so Missing.
    if (::stat(host.path.c_str(), &info) != 0) {
        // Saved at once, since building the failure makes calls that may overwrite errno.
        const int err = errno;
        probe.state = err == ENOENT ? InputState::Missing : InputState::Refused;
        probe.failure = failureOfErrno(dosName, host.path, err);
        return probe;
    }
    if (!S_ISREG(info.st_mode)) {
        probe.state = InputState::NotRegular;
        // The host's text for EISDIR already says what stands there; EINVAL is too vague for a
        // device or pipe, so words are added.
        probe.failure = failureOfErrno(dosName, host.path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL,
                                       S_ISDIR(info.st_mode) ? "" : " (not a regular file)");
        return probe;
    }
    // Opened and closed again at once: only the host can say whether it may be read.
    const int fd = ::open(host.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        probe.state = InputState::Refused;
        probe.failure = failureOfErrno(dosName, host.path, err);
        return probe;
    }
    ::close(fd);
    probe.state = InputState::Present;
    probe.size = static_cast<std::int64_t>(info.st_size);
    return probe;
}

OutputProbe probeOutput(const RunContext& ctx, std::string_view dosName) {
    OutputProbe probe;
    const HostPath target = resolveForCreate(ctx, dosName);
    probe.hostName = target.path;
    if (dosName.empty() || target.fault == PathFault::BadName ||
        target.fault == PathFault::BadDrive) {
        probe.state = OutputState::BadName;
        probe.failure = failureOfPath(ctx, dosName, target);
        return probe;
    }
    if (target.fault != PathFault::None) {
        probe.state = target.fault == PathFault::AccessRefused ? OutputState::NotWritable
                                                               : OutputState::NoFolder;
        probe.failure = failureOfPath(ctx, dosName, target);
        return probe;
    }
    probe.folder = folderOf(target.path);
    struct stat info;
    // A failed stat is not reported: usually the file is just not there yet, and the folder check
    // below decides.
    if (::stat(target.path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            probe.state = OutputState::Folder;
            probe.failure = failureOfErrno(dosName, target.path, EISDIR);
            return probe;
        }
        probe.replaces = true;
        probe.size = static_cast<std::int64_t>(info.st_size);
    }
    // The bulletin is written beside its target and renamed over it: the
    // folder itself must take a new file, whatever the old file allows.
    if (::faccessat(AT_FDCWD, probe.folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int err = errno;
        probe.state = OutputState::NotWritable;
        probe.failure = failureOfErrno(dosName, target.path, err,
                                       " (folder " + probe.folder + " takes no new file)");
    }
    return probe;
}

}  // namespace kestral::platform
