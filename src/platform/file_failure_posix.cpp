// A refused file named both ways, with the host's own words for the reason.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/host.h"
#include "shared/text.h"

namespace kestral::platform {

namespace {

// stat follows links, so a link that leads nowhere counts as absent, and so does an entry that
// stat fails on for another reason.
bool existsOnHost(const std::string& hostPath) {
    struct stat info;
    return ::stat(hostPath.c_str(), &info) == 0;
}

// What stopped the walk to a file's folder, in words, and the errno the host
// would have given for it.
struct FaultWords {
    // 0 stands for "no fault"; failureOfPath replaces it before the words are looked up.
    int err;
    std::string detail;
};

FaultWords wordsOfFault(const RunContext& ctx, std::string_view dosName, const HostPath& host) {
    switch (host.fault) {
        case PathFault::None:
            return {0, {}};
        case PathFault::NoSuchFile:
            return {ENOENT, {}};
        case PathFault::NoSuchPath:
            if (host.blockedAt.empty()) return {ENOENT, {}};
            // Tells a wrong kind of entry from an absent one. With blockedAt "/srv/a.txt", a plain
            // file, the reason is the host's text for ENOTDIR followed by " (/srv/a.txt is not a
            // folder)"; if nothing is there, it is the text for ENOENT and "missing".
            if (existsOnHost(host.blockedAt))
                return {ENOTDIR, " (" + host.blockedAt + " is not a folder)"};
            return {ENOENT, " (folder " + host.blockedAt + " missing)"};
        case PathFault::AccessRefused:
            return {EACCES, " (folder " + host.blockedAt + " cannot be searched)"};
        case PathFault::BadDrive: {
            // Only a colon in second place marks a drive letter: "d:x.txt" is reported as "D:",
            // while "x.txt" has no letter to show and becomes "the current drive".
            const bool lettered = dosName.size() >= 2 && dosName[1] == ':';
            const std::string drive =
                lettered ? std::string(1, upperAscii(dosName[0])) + ":" : "the current drive";
            return {ENODEV, " (drive " + drive + " is not mapped" +
                                (drivesOf(ctx).fromVariable ? " in KESTRAL_DRIVES)"
                                                            : ": KESTRAL_DRIVES is not set)")};
        }
        case PathFault::BadName:
            return {EINVAL, " (the name names no file)"};
    }
    return {EIO, {}};
}

}  // namespace

FileFailure failureOfPath(const RunContext& ctx, std::string_view dosName, const HostPath& host) {
    const FaultWords words = wordsOfFault(ctx, dosName, host);
    // A path without a fault would give error 0, whose text reads as success; EIO keeps the
    // failure sounding like one.
    return failureOfErrno(dosName, host.path, words.err == 0 ? EIO : words.err, words.detail);
}

// The error comes in as an argument, not from errno, because the string work here and in the
// callers may change errno before strerror is reached.
FileFailure failureOfErrno(std::string_view dosName, const std::string& hostName, int err,
                           std::string_view detail) {
    FileFailure failure;
    failure.dosName = std::string(dosName);
    failure.hostName = hostName;
    failure.reason = std::strerror(err);
    failure.reason += detail;
    return failure;
}

}  // namespace kestral::platform
