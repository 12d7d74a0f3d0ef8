// The folder a PATH search found a file in, in the DOS form a file name is
// built on: the folder the search itself looked in, relative entries included.
#include "platform/dos/path_entry_folder.h"

#include <string>
#include <vector>

#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/host_state.h"

namespace kestral::platform {

std::string pathEntryFolder(const DriveMap& drives, std::string_view entry) {
    const std::optional<DosLocation> here = currentLocation(drives);
    if (!here) return std::string(entry);
    // The search looked for entry + "\" + name; an empty entry is the current
    // directory itself.
    std::string searched(entry);
    if (!searched.empty() && searched.back() != '\\') searched += '\\';
    const detail::DosPathParts parts = detail::parseDosPath(searched);
    const char drive = parts.drive ? parts.drive : here->drive;

    std::vector<std::string> folders;
    // A relative entry starts from the drive's current directory: the working
    // directory on its own drive, the root on any other.
    if (!parts.absolute && drive == here->drive) {
        const detail::DosPathParts current = detail::parseDosPath(here->directory);
        folders.assign(current.components.begin(), current.components.end());
    }
    for (std::string_view component : parts.components) {
        if (component == ".") continue;
        if (component == "..") {
            if (!folders.empty()) folders.pop_back();  // a drive's root has no parent
            continue;
        }
        folders.emplace_back(component);
    }
    std::string folder{drive, ':', '\\'};
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) folder += '\\';
        folder += folders[i];
    }
    return folder;
}

}  // namespace kestral::platform
