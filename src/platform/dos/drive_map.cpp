// The drive map: which host folder each DOS drive letter stands for, and where
// the host's working directory and folders lie in it.
#include "platform/dos/drive_map.h"

#include <cstdlib>
#include <vector>

#include "platform/dos/dos_path.h"
#include "platform/dos/host_state.h"
#include "platform/host_io.h"
#include "shared/text.h"

namespace kestral::platform {

namespace {

constexpr std::size_t kDriveC = 2;

// An absolute host path without "." and ".." components, doubled "/" or a
// trailing "/" (a root such as "/" or "C:/" keeps its own).
std::string normalHostPath(std::string_view path) {
    const std::string form = hostio::hostPathForm(path);
    const std::size_t rootEnd = hostio::rootLength(form);
    std::vector<std::string_view> parts;
    std::string_view rest = std::string_view(form).substr(rootEnd);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string normal = form.substr(0, rootEnd);
    for (std::string_view part : parts) {
        if (!normal.empty() && normal.back() != '/') normal += '/';
        normal += part;
    }
    return normal;
}

// The path with every symbolic link resolved; the path itself when it cannot be.
std::string canonicalHostPath(const std::string& path) {
    return hostio::canonicalPath(path);
}

bool sameNames(std::string_view a, std::string_view b) {
    return hostio::namesIgnoreCase() ? detail::equalsIgnoreCase(a, b) : a == b;
}

// The rest of path below folder, or nullopt when folder does not hold it. A
// folder that ends in "/" is a root ("/", "C:/").
std::optional<std::string> below(const std::string& folder, const std::string& path) {
    if (path.size() < folder.size() ||
        !sameNames(std::string_view(path).substr(0, folder.size()), folder))
        return std::nullopt;
    if (path.size() == folder.size()) return std::string();
    if (folder.back() == '/') return path.substr(folder.size());
    if (path[folder.size()] != '/') return std::nullopt;
    return path.substr(folder.size() + 1);
}

// The longest drive folder holding path (the first letter on a tie); folderOf
// gives the form of each drive's folder to compare with.
template <typename FolderOf>
std::optional<detail::HostLocation> longestHolder(const DriveMap& drives, const std::string& path,
                                                  FolderOf folderOf) {
    std::optional<detail::HostLocation> best;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < drives.hostRoot.size(); ++i) {
        if (drives.hostRoot[i].empty()) continue;
        std::string folder = folderOf(drives.hostRoot[i]);
        auto rest = below(folder, path);
        if (!rest) continue;
        if (best && folder.size() <= bestLength) continue;
        best = detail::HostLocation{static_cast<char>('A' + i), *rest};
        bestLength = folder.size();
    }
    return best;
}

}  // namespace

DriveMap driveMapFromEnvironment() {
    DriveMap map;
    const char* value = std::getenv("KESTRAL_DRIVES");
    std::string_view text = value ? value : "";
    map.fromVariable = !trimBlanks(text).empty();
    while (!text.empty()) {
        std::size_t end = text.find(';');
        std::string_view entry = trimBlanks(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (entry.empty()) continue;
        char letter = entry.size() >= 3 && entry[1] == '=' ? upperAscii(entry[0]) : '\0';
        std::string_view folder = letter ? trimBlanks(entry.substr(2)) : std::string_view();
        if (letter < 'A' || letter > 'Z' || !hostio::isAbsolutePath(folder)) {
            if (map.badEntry.empty()) map.badEntry = std::string(entry);
            continue;
        }
        // A letter given twice is a slip: which folder was meant cannot be told.
        std::string& root = map.hostRoot[static_cast<std::size_t>(letter - 'A')];
        if (!root.empty()) {
            if (map.badEntry.empty()) map.badEntry = std::string(entry);
            continue;
        }
        root = normalHostPath(folder);
        map.origin[static_cast<std::size_t>(letter - 'A')] = DriveOrigin::Variable;
    }
    map.letters = hostDriveLetters();
    for (std::size_t i = 0; i < map.hostRoot.size(); ++i) {
        if (!map.hostRoot[i].empty()) continue;
        map.hostRoot[i] = hostio::defaultDriveFolder(static_cast<char>('A' + i));
        if (map.hostRoot[i].empty()) continue;
        map.origin[i] =
            map.letters == DriveLetters::HostsOwn ? DriveOrigin::HostDrive : DriveOrigin::HostRoot;
    }
    return map;
}

DriveMap drivesOf(const DriveMap& drives) {
    if (!drives.hostRoot[kDriveC].empty()) return drives;
    return driveMapFromEnvironment();
}

namespace detail {

std::optional<HostLocation> locateHostPath(const DriveMap& drives, const std::string& hostPath) {
    if (!hostio::isAbsolutePath(hostPath)) return std::nullopt;
    std::string path = normalHostPath(hostPath);
    auto found = longestHolder(drives, path, [](const std::string& root) { return root; });
    if (found) return found;
    // A drive folder or the path may be reached through a symbolic link.
    std::string canonical = canonicalHostPath(path);
    return longestHolder(drives, canonical,
                         [](const std::string& root) { return canonicalHostPath(root); });
}

std::optional<HostLocation> hostLocation(const DriveMap& drives) {
    const std::optional<std::string> working = hostio::workingDirectory();
    if (!working) return std::nullopt;
    return locateHostPath(drives, *working);
}

}  // namespace detail

std::optional<DosLocation> currentLocation(const DriveMap& drives) {
    auto location = detail::hostLocation(drivesOf(drives));
    if (!location) return std::nullopt;
    DosLocation dos;
    dos.drive = location->drive;
    dos.directory = upperAscii(location->relative);
    for (char& c : dos.directory)
        if (c == '/') c = '\\';
    return dos;
}

char currentDrive(const DriveMap& drives) {
    auto location = detail::hostLocation(drivesOf(drives));
    return location ? location->drive : 'C';
}

std::optional<std::string> dosFormOf(const DriveMap& drives, std::string_view hostFolder) {
    auto location = detail::locateHostPath(drivesOf(drives), std::string(hostFolder));
    if (!location) return std::nullopt;
    std::string dos;
    dos += location->drive;
    dos += ":\\";
    for (char c : location->relative) dos += c == '/' ? '\\' : c;
    return dos;
}

}  // namespace kestral::platform
