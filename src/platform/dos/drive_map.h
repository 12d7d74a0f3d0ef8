#pragma once
// The drive letters: which host folder each stands for, and where the
// working directory lies among them.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/host_state.h"

namespace kestral::platform {

// Reads KESTRAL_DRIVES ("C=/srv/bbs;D=/mnt/cd"); unset or empty maps C to "/".
// Drive C is always defined ("/" unless the variable maps it). An entry that is
// not a letter, "=" and an absolute host folder, or that names a letter an
// earlier entry gave, is ignored and kept as badEntry (the first such one).
// Folders are kept without a trailing "/".
DriveMap driveMapFromEnvironment();

// The drive map the services use: the given one when it has been filled (drive
// C set), else the one KESTRAL_DRIVES gives now.
DriveMap drivesOf(const DriveMap& drives);

// The current drive letter and DOS directory (upper case, no drive, no leading
// "\", empty for the root), from the host working directory; nullopt when the
// working directory lies under no mapped drive.
struct DosLocation {
    char drive = 'C';
    std::string directory;
};
std::optional<DosLocation> currentLocation(const DriveMap& drives);

// The current drive letter: that of currentLocation, or C when the working
// directory lies under no mapped drive.
char currentDrive(const DriveMap& drives);

// A host folder (absolute) in DOS form through the drive map ("C:\WC", the
// host's case kept; a drive root gives "C:\"); nullopt when it is not absolute
// or lies under no mapped drive.
std::optional<std::string> dosFormOf(const DriveMap& drives, std::string_view hostFolder);

}  // namespace kestral::platform

// Pieces the host services share among their own files; not for the rest of
// the program.
namespace kestral::platform::detail {

// Where the working directory lies in the drive map: its drive and the host
// path below the drive's folder ("" at the root, components joined by "/").
struct HostLocation {
    char drive = 'C';
    std::string relative;
};
std::optional<HostLocation> hostLocation(const DriveMap& drives);

// The drive whose folder holds an absolute host path (the longest folder wins)
// and the rest of the path below it.
std::optional<HostLocation> locateHostPath(const DriveMap& drives, const std::string& hostPath);

}  // namespace kestral::platform::detail
