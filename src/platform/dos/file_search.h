#pragma once
// The directory searches: entries counted by name or pattern, the first
// match found.
#include <string_view>

#include "platform/dos/host_state.h"

namespace kestral::platform {

// Which directory entries a search admits: every kind (folders included), or
// only files (what DOS calls attribute mask 0).
enum class EntryKinds { All, FilesOnly };

// Number of directory entries matching a name or a "*"/"?" pattern in its last
// component; directories count, links that lead nowhere do not; 0 on any
// failure but one. Leaves ECode alone. A folder on the way that the run may
// not enter is no missing file: it ends the run through the error report with
// error 70 (access refused).
// "*" matches any run of characters, "?" any one character, case-insensitively;
// a pattern ending in ".*" also matches the names without an extension ("*.*"
// matches every name). "." and ".." never count. A name without wildcards counts
// as the one entry it resolves to (1 or 0).
int countFiles(const DriveMap& drives, std::string_view pattern);

// ECode 0 when an entry matches, else the failure code (258 no match, 259 the
// folder does not exist, 261 the folder cannot be read).
void findFirst(HostState& host, std::string_view pattern, EntryKinds kinds = EntryKinds::All);

}  // namespace kestral::platform

// Pieces the host services share among their own files; not for the rest of
// the program.
namespace kestral::platform::detail {

bool hasWildcards(std::string_view name);
// DOS wildcard match of a whole name, case-insensitive (see countFiles).
bool matchesWildcard(std::string_view pattern, std::string_view name);

// One search of a name or pattern: how many entries match (stopping after the
// first for SearchExtent::FirstOnly) and the ECode of the search (0 when one
// matched).
enum class SearchExtent { FirstOnly, Every };
struct SearchOutcome {
    int count = 0;
    ECode ecode = ECode::Success;
};
SearchOutcome searchEntries(const DriveMap& drives, std::string_view pattern, EntryKinds kinds,
                            SearchExtent extent);

}  // namespace kestral::platform::detail
