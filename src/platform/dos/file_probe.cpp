/*
 * Finds out how a file would fare before a run reads or writes it. Each probe resolves a DOS name
 * through the drive map, puts its questions to the host in a fixed order and returns at the first
 * obstacle, with a state to branch on and a FileFailure for the wording. The host name is stored
 * before the first check, so a failed probe can still show it. Nothing is kept between calls: an
 * answer holds for the moment it was taken.
 */
#include "platform/dos/file_probe.h"

#include <cerrno>

#include "platform/dos/dos_path.h"
#include "platform/dos/file_failure.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/host_state.h"
#include "platform/host_io.h"
#include "platform/output_file.h"

namespace kestral::platform {

using detail::folderOf;

std::string hostNameOf(const DriveMap& drives, std::string_view dosName) {
    // The fault is left unread on purpose of display: an unresolvable name still gives the path as
    // far as it was found.
    return shownHostPath(resolveExisting(drives, dosName).path);
}

InputProbe probeInput(const DriveMap& drives, std::string_view dosName) {
    InputProbe probe;
    const HostPath host = resolveExisting(drives, dosName);
    probe.hostName = shownHostPath(host.path);
    if (host.fault != PathFault::None) {
        // A bad drive or a bad name counts as Missing too; only the failure's reason tells them
        // apart.
        probe.state =
            host.fault == PathFault::AccessRefused ? InputState::Refused : InputState::Missing;
        probe.failure = failureOfPath(drives, dosName, host);
        return probe;
    }
    hostio::EntryStatus status;
    if (const int err = hostio::entryStatus(host.path, status); err != 0) {
        // ENOENT can still come after a clean resolve, as the file may vanish between the two
        // calls.
        probe.state = err == ENOENT ? InputState::Missing : InputState::Refused;
        probe.failure = failureOfError(dosName, host.path, err);
        return probe;
    }
    // Tested before the open, so a folder, device or pipe is turned away unopened. No host call
    // has failed here, so EISDIR is supplied for all of these kinds.
    if (status.kind != hostio::EntryKind::File) {
        probe.state = InputState::NotRegular;
        probe.failure = failureOfError(dosName, host.path, EISDIR);
        return probe;
    }
    // Opened and closed again at once: only the host can say whether it may be read.
    HostFile file = kNoHostFile;
    if (const int err = hostio::openExisting(host.path, hostio::OpenMode::Read, file); err != 0) {
        probe.state = InputState::Refused;
        probe.failure = failureOfError(dosName, host.path, err);
        return probe;
    }
    hostio::close(file);
    probe.state = InputState::Present;
    probe.size = status.size;
    return probe;
}

OutputProbe probeOutput(const DriveMap& drives, std::string_view dosName) {
    OutputProbe probe;
    const HostPath target = resolveForCreate(drives, dosName);
    probe.hostName = shownHostPath(target.path);
    if (dosName.empty() || target.fault == PathFault::BadName ||
        target.fault == PathFault::BadDrive) {
        probe.state = OutputState::BadName;
        probe.failure = failureOfPath(drives, dosName, target);
        return probe;
    }
    // Bad names and drives have already returned, which leaves a refused search or a missing
    // folder.
    if (target.fault != PathFault::None) {
        probe.state = target.fault == PathFault::AccessRefused ? OutputState::NotWritable
                                                               : OutputState::NoFolder;
        probe.failure = failureOfPath(drives, dosName, target);
        return probe;
    }
    const std::string folder = folderOf(target.path);
    probe.hostFolder = shownHostPath(folder);
    // A file of another account in a folder that keeps each account's files
    // cannot be replaced however its mode is set: that is what to mend.
    const TargetRefusal refusal = targetRefusal(target.path);
    // A read-only file that mayReplaceIn also refuses passes through here and, if the folder takes
    // new files, ends as NotOurs below.
    if (refusal.err != 0 &&
        (refusal.err != kReadOnlyTarget || hostio::mayReplaceIn(folder, target.path) == 0)) {
        probe.state =
            refusal.err == kReadOnlyTarget ? OutputState::ReadOnly : OutputState::NotAFile;
        probe.failure =
            failureOfError(dosName, refusal.path, refusal.err, refusalDetail(refusal.err));
        return probe;
    }
    hostio::EntryStatus status;
    // Failure here is no obstacle: replaces stays false and size 0, as for a new file. Set before
    // the folder checks, so their failures carry both values too.
    if (hostio::entryStatus(target.path, status) == 0) {
        probe.replaces = true;
        probe.size = status.size;
    }
    // The bulletin is written beside its target and renamed over it: the
    // folder itself must take a new file, whatever the old file allows.
    if (const int err = hostio::mayCreateIn(folder); err != 0) {
        probe.state = OutputState::NotWritable;
        probe.failure = failureOfError(dosName, target.path, err,
                                       " (folder " + shownHostPath(folder) + " takes no new file)");
    } else if (const int refused = hostio::mayReplaceIn(folder, target.path); refused != 0) {
        probe.state = OutputState::NotOurs;
        probe.failure = failureOfError(dosName, target.path, refused,
                                       " (folder " + shownHostPath(folder) +
                                           " keeps each account's files: only the file's owner "
                                           "may replace it)");
    }
    // Writable is the state's initial value, left standing when no check changed it.
    return probe;
}

std::optional<FolderRoom> roomOf(const std::string& hostFolder) {
    hostio::FreeRoom free;
    const auto id = hostio::identity(hostFolder);
    // Room is of use only with the device it belongs to, so either call failing drops the whole
    // answer.
    if (!id || hostio::freeRoomOf(hostFolder, free) != 0) return std::nullopt;
    return FolderRoom{id->device, free.bytes, free.files};
}

bool isHostFolder(const std::string& hostPath) {
    return hostio::isDirectory(hostPath);
}

}  // namespace kestral::platform
