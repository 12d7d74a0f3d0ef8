// Directory searches by name or DOS wildcard pattern: the existence test of the
// whole program (countFiles) and the first-match test (findFirst).
#include "platform/dos/file_search.h"

#include <cerrno>

#include "platform/dos/dos_path.h"
#include "platform/dos/error_codes.h"
#include "platform/dos/file_failure.h"
#include "platform/dos/host_state.h"
#include "platform/host_io.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::platform {

namespace detail {

bool hasWildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

namespace {

// "*" any run of characters, "?" any one character; letters in either case.
bool globMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || upperAscii(pattern[p]) == upperAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool matchesWildcard(std::string_view pattern, std::string_view name) {
    if (globMatch(pattern, name)) return true;
    // As in DOS, "NAME.*" also finds NAME without an extension.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return globMatch(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

SearchOutcome searchEntries(const DriveMap& drives, std::string_view pattern, EntryKinds kinds,
                            SearchExtent extent) {
    SearchOutcome out;
    if (pattern.empty()) {
        out.ecode = ECode::FileNotFound;
        return out;
    }
    ResolvedFolder folder = resolveFolderOf(drives, pattern);
    if (folder.fault != PathFault::None) {
        out.ecode = ecodeOfFault(folder.fault);
        return out;
    }
    if (folder.endsAtFolder) {
        out.ecode = ECode::FileNotFound;
        return out;
    }
    // A link that leads nowhere names no file: it is not found, as a missing
    // file is not. reachErr tells why an entry could not be reached.
    int reachErr = 0;
    auto admitted = [&](std::string_view name) {
        const std::string path = joinHost(folder.folder, name);
        reachErr = hostio::entryReached(path);
        if (reachErr != 0) return false;
        return kinds == EntryKinds::All || !isDirectory(path);
    };

    if (!hasWildcards(folder.lastName)) {
        PathFault searchFault = PathFault::None;
        auto name = findEntry(folder.folder, folder.lastName, &searchFault);
        if (name && admitted(*name)) {
            out.count = 1;
        } else if (name && (reachErr == EACCES || reachErr == EPERM)) {
            out.ecode = ecodeOfFault(PathFault::AccessRefused);  // a link into a closed folder
        } else {
            out.ecode =
                searchFault == PathFault::None ? ECode::FileNotFound : ecodeOfFault(searchFault);
        }
        return out;
    }

    std::vector<std::string> entries;
    if (const int err = hostio::folderEntries(folder.folder, entries); err != 0) {
        out.ecode = ecodeOfErrno(err);
        return out;
    }
    for (const std::string& name : entries) {
        if (name == "." || name == "..") continue;
        if (!matchesWildcard(folder.lastName, name) || !admitted(name)) continue;
        ++out.count;
        if (extent == SearchExtent::FirstOnly) break;
    }
    if (out.count == 0) out.ecode = ECode::FileNotFound;
    return out;
}

}  // namespace detail

int countFiles(const DriveMap& drives, std::string_view pattern) {
    const detail::SearchOutcome outcome =
        detail::searchEntries(drives, pattern, EntryKinds::All, detail::SearchExtent::Every);
    // A folder the run may not enter hides whether the file is there: that is
    // no missing file, and the run cannot go on as if it were.
    if (outcome.ecode == ecodeOfFault(PathFault::AccessRefused))
        stopWithFileFailure(errorNumberOfFault(PathFault::AccessRefused),
                            failureOfPath(drives, pattern, resolveExisting(drives, pattern)));
    return outcome.count;
}

void findFirst(HostState& host, std::string_view pattern, EntryKinds kinds) {
    host.ecode =
        detail::searchEntries(host.drives, pattern, kinds, detail::SearchExtent::FirstOnly).ecode;
    host.failure = {};
    if (host.ecode != ECode::Success) {
        const HostPath found = resolveExisting(host.drives, pattern);
        host.failure = found.fault != PathFault::None ? failureOfPath(host.drives, pattern, found)
                                                      : failureOfError(pattern, found.path, ENOENT);
    }
}

}  // namespace kestral::platform
