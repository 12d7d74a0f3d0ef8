// A refused file named both ways, with the host's own words for the reason.
#include "platform/dos/file_failure.h"

#include <cerrno>

#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/host_state.h"
#include "platform/host_io.h"
#include "platform/path_kind.h"
#include "shared/text.h"

namespace kestral::platform {

namespace {

// What stopped the walk to a file's folder, in words, and the error code the
// host would have given for it.
struct FaultWords {
    int err;
    std::string detail;
};

FaultWords wordsOfFault(const DriveMap& drives, std::string_view dosName, const HostPath& host) {
    switch (host.fault) {
        case PathFault::None:
        case PathFault::NoSuchFile:
            return {ENOENT, {}};
        case PathFault::NoSuchPath:
            if (host.blockedAt.empty()) return {ENOENT, {}};
            if (hostio::entryExists(host.blockedAt) == 0)
                return {ENOTDIR, " (" + shownHostPath(host.blockedAt) + " is not a folder)"};
            return {ENOENT, " (folder " + shownHostPath(host.blockedAt) + " missing)"};
        case PathFault::AccessRefused:
            return {EACCES, " (folder " + shownHostPath(host.blockedAt) + " cannot be searched)"};
        case PathFault::BadDrive: {
            const bool lettered = dosName.size() >= 2 && dosName[1] == ':';
            const std::string drive =
                lettered ? std::string(1, upperAscii(dosName[0])) + ":" : "the current drive";
            const DriveMap map = drivesOf(drives);
            // Where the host has drive letters of its own, an unmapped letter
            // is simply a drive that is not there.
            if (map.letters == DriveLetters::HostsOwn)
                return {ENODEV, lettered ? " (there is no drive " + drive + ")"
                                         : std::string(" (the current drive is not there)")};
            return {ENODEV, " (drive " + drive + " is not mapped" +
                                (map.fromVariable ? " in KESTRAL_DRIVES)"
                                                  : ": KESTRAL_DRIVES is not set)")};
        }
        case PathFault::BadName:
            return {EINVAL, " (the name names no file)"};
    }
    return {EIO, {}};
}

}  // namespace

FileFailure failureOfPath(const DriveMap& drives, std::string_view dosName, const HostPath& host) {
    const FaultWords words = wordsOfFault(drives, dosName, host);
    return failureOfError(dosName, host.path, words.err, words.detail);
}

FileFailure failureOfError(std::string_view dosName, const std::string& hostName, int err,
                           std::string_view detail) {
    FileFailure failure;
    failure.dosName = std::string(dosName);
    failure.hostName = shownHostPath(hostName);
    failure.reason = hostReason(hostName, err);
    failure.reason += detail;
    return failure;
}

}  // namespace kestral::platform
