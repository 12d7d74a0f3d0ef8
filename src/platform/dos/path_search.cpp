// The search along PATH and the BBS home directory from WCHOME.
#include "platform/dos/path_search.h"

#include <cstdlib>
#include <vector>

#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/file_search.h"
#include "platform/dos/host_state.h"
#include "platform/host_io.h"

namespace kestral::platform {

namespace {

bool foundAsFile(const DriveMap& drives, std::string_view name) {
    return detail::searchEntries(drives, name, EntryKinds::FilesOnly,
                                 detail::SearchExtent::FirstOnly)
               .ecode == ECode::Success;
}

// A DOS PATH has ";" separators, "\" separators or starts with a drive letter
// ("C:" or "C:/BBS"); anything else is a host PATH of ":"-separated folders.
bool isDosPath(std::string_view value) {
    if (value.find_first_of(";\\") != std::string_view::npos) return true;
    return value.size() >= 2 && value[1] == ':' &&
           ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z'));
}

// The host PATH's folders in DOS form, in order; empty entries and folders
// under no mapped drive are left out. A relative folder is taken from the
// working directory, as a shell would.
std::vector<std::string> dosEntriesOfHostPath(const DriveMap& drives, std::string_view value) {
    std::vector<std::string> entries;
    std::string cwd;
    while (true) {
        std::size_t colon = value.find(':');
        std::string_view folder = value.substr(0, colon);
        if (!folder.empty()) {
            std::string host(folder);
            if (!hostio::isAbsolutePath(host)) {
                if (cwd.empty()) cwd = hostio::workingDirectory().value_or(std::string());
                host = cwd.empty() ? std::string() : detail::joinHost(cwd, host);
            }
            if (!host.empty())
                if (auto dos = dosFormOf(drives, host)) entries.push_back(std::move(*dos));
        }
        if (colon == std::string_view::npos) break;
        value.remove_prefix(colon + 1);
    }
    return entries;
}

// Entry + "\" (unless the entry ends in one) + name.
std::string nameInEntry(std::string_view entry, std::string_view name) {
    std::string full(entry);
    if (full.empty() || full.back() != '\\') full += '\\';
    full += name;
    return full;
}

}  // namespace

std::string findOnPath(HostState& host, std::string_view name) {
    host.ecode = ECode::FileNotFound;
    host.failure = {};  // a search, not a file, failed
    if (name.empty()) return {};
    if (foundAsFile(host.drives, name)) {
        host.ecode = ECode::Success;
        return {};
    }
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string_view value = path;

    if (!hostio::environmentNamesHostFolders() || isDosPath(value)) {
        // Entries up to the first empty one: ";;", a ";" at the end, or an
        // empty value end the search.
        while (true) {
            std::size_t semicolon = value.find(';');
            std::string_view entry = value.substr(0, semicolon);
            if (entry.empty()) return {};
            if (foundAsFile(host.drives, nameInEntry(entry, name))) {
                host.ecode = ECode::Success;
                return std::string(entry);
            }
            if (semicolon == std::string_view::npos) return {};
            value.remove_prefix(semicolon + 1);
        }
    }
    for (const std::string& entry : dosEntriesOfHostPath(host.drives, value)) {
        if (foundAsFile(host.drives, nameInEntry(entry, name))) {
            host.ecode = ECode::Success;
            return entry;
        }
    }
    return {};
}

std::string wchomeValue(const DriveMap& drives) {
    const char* value = std::getenv("WCHOME");
    if (value == nullptr || *value == '\0') return {};
    if (!hostio::environmentNamesHostFolders() || !hostio::isAbsolutePath(value)) return value;
    return dosFormOf(drives, value).value_or(std::string());
}

}  // namespace kestral::platform
