#pragma once
// DOS paths turned into host paths through the drive map, each component
// matched case-insensitively.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_state.h"

namespace kestral::platform {

// Why a DOS path could not be turned into a host path.
// BadName: the path names no file at all (empty, holding a byte below 32, or ending in a separator
// where a file name is needed). AccessRefused: a folder on the way may not be searched.
enum class PathFault { None, NoSuchFile, NoSuchPath, BadDrive, BadName, AccessRefused };

struct HostPath {
    // The host path; the last component may not exist (see fault). When a
    // folder on the way could not be found, the path as far as it was found
    // with the rest as written, and blockedAt names that folder.
    std::string path;
    PathFault fault = PathFault::None;
    std::string blockedAt;
};

// An existing file or folder, each component matched case-insensitively: the
// exact name first, else the first case-insensitive match in byte order. A path
// ending in a separator names its folder. A relative path with no drive letter,
// while the working directory lies under no mapped drive, is taken relative to
// the working directory itself.
HostPath resolveExisting(const DriveMap& drives, std::string_view dosPath);
// A file about to be created: its folder must exist; the last component takes
// the name of an existing entry that matches case-insensitively, else the name as given.
HostPath resolveForCreate(const DriveMap& drives, std::string_view dosPath);

}  // namespace kestral::platform

// Pieces the host services share among their own files; not for the rest of
// the program.
namespace kestral::platform::detail {

// A DOS path split into its parts; "\" and "/" both separate components.
struct DosPathParts {
    char drive = 0;         // upper-case letter, 0 when the path names none
    bool absolute = false;  // a separator right after the drive (or at the start)
    std::vector<std::string_view> components;  // empty components dropped
    bool trailingSeparator = false;
};
DosPathParts parseDosPath(std::string_view dosPath);

// The host folder that holds the last component of a DOS path, and that last
// component as written. A fault means the folder itself could not be found.
struct ResolvedFolder {
    std::string folder;
    std::string lastName;       // empty when the path ends at a folder
    bool endsAtFolder = false;  // trailing separator, ".", ".." or a bare root
    PathFault fault = PathFault::None;
    // On a fault: the host path as far as it was found, the rest as written
    // (last component included), and the folder on the way that is missing,
    // refused or not a folder.
    std::string reached;
    std::string blockedAt;
};
ResolvedFolder resolveFolderOf(const DriveMap& drives, std::string_view dosPath);

// The name of the entry of folder that name stands for: the exact name when it
// exists, else the first case-insensitive match in byte order. nullopt when
// none matches; searchFault tells an unsearchable folder.
std::optional<std::string> findEntry(const std::string& folder, std::string_view name,
                                     PathFault* searchFault = nullptr);

std::string joinHost(const std::string& folder, std::string_view name);
// The folder a host path lies in: "/" for a path at the root, "." for a bare name.
std::string folderOf(const std::string& path);
bool isDirectory(const std::string& hostPath);

bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace kestral::platform::detail
