#pragma once
// Pieces shared by the host services' own files; not for the rest of the program.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host.h"

namespace kestral::platform::detail {

// A DOS path split into its parts; "\" and "/" both separate components.
struct DosPathParts {
    char drive = 0;         // upper-case letter, 0 when the path names none
    bool absolute = false;  // a separator right after the drive (or at the start)
    std::vector<std::string_view> components;  // empty components dropped
    bool trailingSeparator = false;
};
DosPathParts parseDosPath(std::string_view dosPath);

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
bool hasWildcards(std::string_view name);
// DOS wildcard match of a whole name, case-insensitive (see countFiles).
bool matchesWildcard(std::string_view pattern, std::string_view name);

// One search of a name or pattern: how many entries match (stopping after the
// first for SearchExtent::FirstOnly) and the ECode of the search (0 when one
// matched).
enum class SearchExtent { FirstOnly, Every };
struct SearchOutcome {
    int count = 0;
    int ecode = 0;
};
SearchOutcome searchEntries(const DriveMap& drives, std::string_view pattern, EntryKinds kinds,
                            SearchExtent extent);

}  // namespace kestral::platform::detail
