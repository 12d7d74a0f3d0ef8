// DOS path texts turned into host paths: drive letters, "\" or "/" separators,
// relative or absolute, each component matched case-insensitively.
#include "platform/dos/dos_path.h"

#include <cerrno>
#include <utility>

#include "platform/dos/drive_map.h"
#include "platform/dos/host_state.h"
#include "platform/host_io.h"
#include "shared/text.h"

namespace kestral::platform {

namespace detail {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Applies "." and ".." to a list of components. With clampAtTop a ".." at the
// top is dropped (a drive root has no parent); otherwise it is kept.
void appendNormalized(std::vector<std::string>& out, std::string_view component, bool clampAtTop) {
    if (component == ".") return;
    if (component == "..") {
        if (!out.empty() && out.back() != "..") {
            out.pop_back();
            return;
        }
        if (clampAtTop) return;
    }
    out.emplace_back(component);
}

// A search the folder's permissions refused is told apart from a missing name.
void noteRefusal(int err, PathFault* searchFault) {
    if ((err == EACCES || err == EPERM) && searchFault) *searchFault = PathFault::AccessRefused;
}

}  // namespace

DosPathParts parseDosPath(std::string_view dosPath) {
    DosPathParts parts;
    std::string_view rest = dosPath;
    if (rest.size() >= 2 && rest[1] == ':') {
        char letter = upperAscii(rest[0]);
        if (letter >= 'A' && letter <= 'Z') {
            parts.drive = letter;
            rest.remove_prefix(2);
        }
    }
    parts.absolute = !rest.empty() && isSeparator(rest[0]);
    parts.trailingSeparator = !rest.empty() && isSeparator(rest.back());
    std::size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && isSeparator(rest[i])) ++i;
        std::size_t start = i;
        while (i < rest.size() && !isSeparator(rest[i])) ++i;
        if (i > start) parts.components.push_back(rest.substr(start, i - start));
    }
    return parts;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // A root keeps its "/": "/", and on Windows "C:/".
    if (slash + 1 <= hostio::rootLength(path)) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

std::string joinHost(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

bool isDirectory(const std::string& hostPath) {
    return hostio::isDirectory(hostPath);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

std::optional<std::string> findEntry(const std::string& folder, std::string_view name,
                                     PathFault* searchFault) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    const int missing = hostio::entryExists(joinHost(folder, name));
    if (missing == 0) return std::string(name);
    noteRefusal(missing, searchFault);
    if (missing == ENAMETOOLONG) return std::nullopt;
    std::vector<std::string> entries;
    if (const int err = hostio::folderEntries(folder, entries); err != 0) {
        noteRefusal(err, searchFault);
        return std::nullopt;
    }
    std::optional<std::string> best;
    for (const std::string& candidate : entries) {
        if (!equalsIgnoreCase(candidate, name)) continue;
        // std::string compares bytes as unsigned values, as byte order asks.
        if (!best || candidate < *best) best = candidate;
    }
    return best;
}

ResolvedFolder resolveFolderOf(const DriveMap& driveMap, std::string_view dosPath) {
    ResolvedFolder out;
    // A name reaches the host only whole: a NUL would cut it short there (and
    // name another file), and no DOS name holds a control byte.
    if (hasControlBytes(dosPath)) {
        out.fault = PathFault::BadName;
        return out;
    }
    DosPathParts parts = parseDosPath(dosPath);
    DriveMap drives = drivesOf(driveMap);
    std::optional<HostLocation> here = hostLocation(drives);

    char drive = parts.drive ? parts.drive : (here ? here->drive : 'C');
    const std::string& root = drives.hostRoot[static_cast<std::size_t>(drive - 'A')];
    std::string folder;
    std::vector<std::string> components;
    bool clampAtTop = true;
    if (!parts.absolute && parts.drive == 0 && !here) {
        // The working directory lies outside the drive map: a relative name is
        // still a name in the working directory.
        std::optional<std::string> working = hostio::workingDirectory();
        if (!working) {
            out.fault = PathFault::NoSuchPath;
            return out;
        }
        folder = std::move(*working);
        clampAtTop = false;
    } else {
        if (root.empty()) {
            out.fault = PathFault::BadDrive;
            return out;
        }
        folder = root;
        if (!parts.absolute && here && here->drive == drive) {
            std::string_view relative = here->relative;
            while (!relative.empty()) {
                std::size_t slash = relative.find('/');
                components.emplace_back(relative.substr(0, slash));
                relative = slash == std::string_view::npos ? std::string_view()
                                                           : relative.substr(slash + 1);
            }
        }
    }
    for (std::string_view component : parts.components)
        appendNormalized(components, component, clampAtTop);

    std::string_view lastWritten = parts.components.empty() ? "" : parts.components.back();
    out.endsAtFolder = parts.trailingSeparator || parts.components.empty() || lastWritten == "." ||
                       lastWritten == ".." || components.empty();
    if (!out.endsAtFolder) {
        out.lastName = components.back();
        components.pop_back();
    }

    // Where a fault stopped the walk: the folder that blocked it, and the
    // host path with the components after it as written.
    auto blocked = [&](std::size_t index, const std::string& blockedAt, PathFault fault) {
        out.fault = fault;
        out.blockedAt = blockedAt;
        std::string reached = blockedAt;
        for (std::size_t i = index + 1; i < components.size(); ++i)
            reached = joinHost(reached, components[i]);
        if (!out.lastName.empty()) reached = joinHost(reached, out.lastName);
        out.reached = reached;
    };
    for (std::size_t index = 0; index < components.size(); ++index) {
        const std::string& component = components[index];
        // A folder of exactly the name written is the one a search would
        // find first: one status call then does for both the search and the
        // check that it is a folder.
        if (std::string exact = joinHost(folder, component); isDirectory(exact)) {
            folder = std::move(exact);
            continue;
        }
        PathFault searchFault = PathFault::None;
        auto name = findEntry(folder, component, &searchFault);
        if (!name) {
            const PathFault fault =
                searchFault == PathFault::None ? PathFault::NoSuchPath : searchFault;
            blocked(index, joinHost(folder, component), fault);
            // A refused search blames the folder searched, not the name sought.
            if (fault == PathFault::AccessRefused) out.blockedAt = folder;
            return out;
        }
        folder = joinHost(folder, *name);
        if (!isDirectory(folder)) {
            blocked(index, folder, PathFault::NoSuchPath);
            return out;
        }
    }
    // Every folder stepped into was checked on the way; without a step the
    // starting folder is checked here.
    if (components.empty() && !isDirectory(folder)) {
        out.fault = PathFault::NoSuchPath;
        out.blockedAt = folder;
        out.reached = out.lastName.empty() ? folder : joinHost(folder, out.lastName);
        return out;
    }
    out.folder = folder;
    return out;
}

}  // namespace detail

namespace {

// The folder that holds a DOS path's last component; nullopt, with the fault
// put in out, when the path is empty or its folder cannot be found.
std::optional<detail::ResolvedFolder> folderOfPath(const DriveMap& drives, std::string_view dosPath,
                                                   HostPath& out) {
    if (dosPath.empty()) {
        out.fault = PathFault::BadName;
        return std::nullopt;
    }
    detail::ResolvedFolder folder = detail::resolveFolderOf(drives, dosPath);
    if (folder.fault != PathFault::None) {
        out.fault = folder.fault;
        out.path = folder.reached;
        out.blockedAt = folder.blockedAt;
        return std::nullopt;
    }
    return folder;
}

// What a resolved path is for: a file or folder that must exist, or a file
// about to be created.
enum class PathUse { Existing, Create };

HostPath resolvePath(const DriveMap& drives, std::string_view dosPath, PathUse use) {
    HostPath out;
    const std::optional<detail::ResolvedFolder> folder = folderOfPath(drives, dosPath, out);
    if (!folder) return out;
    if (folder->endsAtFolder) {
        out.path = folder->folder;
        // A file to create needs a name of its own.
        if (use == PathUse::Create) out.fault = PathFault::BadName;
        return out;
    }
    if (use == PathUse::Create) {
        // An existing entry of the same name in another case is the file to replace.
        auto name = detail::findEntry(folder->folder, folder->lastName);
        out.path = detail::joinHost(folder->folder, name ? *name : folder->lastName);
        return out;
    }
    PathFault searchFault = PathFault::None;
    auto name = detail::findEntry(folder->folder, folder->lastName, &searchFault);
    if (!name) {
        out.path = detail::joinHost(folder->folder, folder->lastName);
        out.fault = searchFault == PathFault::None ? PathFault::NoSuchFile : searchFault;
        if (out.fault == PathFault::AccessRefused) out.blockedAt = folder->folder;
        return out;
    }
    out.path = detail::joinHost(folder->folder, *name);
    return out;
}

}  // namespace

HostPath resolveExisting(const DriveMap& drives, std::string_view dosPath) {
    return resolvePath(drives, dosPath, PathUse::Existing);
}

HostPath resolveForCreate(const DriveMap& drives, std::string_view dosPath) {
    return resolvePath(drives, dosPath, PathUse::Create);
}

}  // namespace kestral::platform
