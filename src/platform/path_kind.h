#pragma once
// What stands at a host path, in the sysop's words, where it is no file the
// run can read or replace; and the host's reason for a failure on a file,
// told with those words where the host's own ("Is a directory" for a FIFO)
// would mislead. The run's explanation line and the configuration test both
// say a refused file's reason through hostReason.
#include <string>
#include <string_view>

namespace kestral::platform {

enum class PathKind {
    Nothing,          // no entry of that name
    File,             // a regular file, or a link (of the running account or root) to one
    Folder,           // a folder, or a link to one
    Fifo,             // a named pipe
    CharacterDevice,  // /dev/null, /dev/zero, a terminal
    BlockDevice,      // a disk
    Socket,
    DanglingLink,  // a link whose target is missing
    ForeignLink,   // a link of another account, which the run does not follow to a bulletin
                   // (nor through, when it is a folder's)
    DeviceName,    // on Windows a reserved name (NUL, CON, AUX, COM1, LPT1, CONIN$)
    Other,
};

// What the host path leads to, its links followed; a link of another account
// that leads to a regular file is ForeignLink, whatever else a link leads to
// is told by what it leads to.
PathKind pathKindAt(const std::string& hostPath);

// The words for a kind that is no regular file and no folder: "not a regular
// file (a FIFO)", "a device name, not a file"; empty for the others.
std::string_view notAFileWords(PathKind kind);

// The host's reason for the failure err (an errno value, or a host code as
// host_io.h gives them) on the host path: for a refusal that only says the
// entry is no file (EISDIR), what stands there, unless it is a folder; for a
// file another program holds (Windows), "in use by another program"; else
// the host's own words.
std::string hostReason(const std::string& hostPath, int err);

// The host's half, in path_kind_posix.cpp and its twin: the host's own words
// for a failure that <cerrno>'s words tell wrongly; empty where those are right.
std::string_view hostWordsOfError(int err);

}  // namespace kestral::platform
