#pragma once
// The host's own file operations, by host path and open file, for the
// platform's services to build on. Each that can fail gives 0 or the failure's
// error code (an errno value of <cerrno>, whatever the host's own codes are),
// which error_codes.cpp turns into an ECode or a run error number.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_state.h"
#include "platform/host_file.h"
#include "shared/error_number.h"

namespace kestral::platform::hostio {

// A failure that <cerrno> has no name for is given as kHostCodeBase plus the
// host's own error code (on Windows the system error, which ECode then shows
// as 256 + that code).
inline constexpr int kHostCodeBase = 1 << 20;
// The run error number of such a host code (57, device I/O error, for those
// the host's table does not list).
ErrorNumber errorNumberOfHostCode(int code);

enum class OpenMode { Read, ReadWrite };

// An existing regular file opened for reading, or reading and writing. Any
// other entry at the path (a folder, a FIFO, a device, a socket) is refused
// with EISDIR before it is opened, so that nothing blocks on a FIFO or reads a
// device for ever; a file leased by another program (one a Windows client
// has open through a file server) is waited for, as any open would.
int openExisting(const std::string& path, OpenMode mode, HostFile& file);
// Whether an open file is a folder.
bool isFolder(HostFile file);
// Up to size bytes from the current position; got is 0 at the end of the file.
int readSome(HostFile file, char* buffer, std::size_t size, std::size_t& got);
int seekTo(HostFile file, std::int64_t position);
// Up to size bytes from a given offset, the position left alone where the
// host allows (Windows moves it: a reader that also reads by position seeks
// before its next read). Several threads may read one file this way at once.
int readAt(HostFile file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got);
// The file's length, the position left alone.
int lengthOf(HostFile file, std::uint64_t& length);
// The file's length; the position is left at the end.
int seekToEnd(HostFile file, std::int64_t& length);
// The file is released even when the host reports a failure.
int close(HostFile file);

// Whether an entry of that name exists (a link counts, wherever it leads).
int entryExists(const std::string& path);
// Whether the path leads to an entry through its links (a link that leads
// nowhere does not): 0, or the failure's error code.
int entryReached(const std::string& path);
// Whether the path leads to a folder.
bool isDirectory(const std::string& path);
// The names in a folder, in the order the host lists them.
int folderEntries(const std::string& folder, std::vector<std::string>& names);
// The working directory; nullopt when the host cannot give it.
std::optional<std::string> workingDirectory();
// The path with every link resolved; the path itself when it cannot be.
std::string canonicalPath(const std::string& path);

// What a path leads to (links followed), for the configuration test.
enum class EntryKind { File, Folder, Other };
struct EntryStatus {
    EntryKind kind = EntryKind::File;
    std::int64_t size = 0;
};
int entryStatus(const std::string& path, EntryStatus& status);
// Whether a new file may be made in the folder (its permissions and a
// read-only file system both count); 0 when it may.
int mayCreateIn(const std::string& folder);
// Whether the entry at path may be replaced by a file renamed into its
// folder: a folder that holds the entries of many accounts (the sticky bit,
// mode 1777) lets only the entry's owner, the folder's owner or the
// administrator replace it. 0 when it may (or no entry is there).
int mayReplaceIn(const std::string& folder, const std::string& path);

// The room left for this account on the file system that holds a folder;
// files is nullopt where the file system sets no limit on their number.
struct FreeRoom {
    std::uint64_t bytes = 0;
    std::optional<std::uint64_t> files;
};
int freeRoomOf(const std::string& folder, FreeRoom& room);

struct HostIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
};
std::optional<HostIdentity> identity(const std::string& path);

// ---- The host's path syntax ------------------------------------------------
// Host paths are kept with "/" between their components on every host
// (Windows takes "/" as well as "\"); these tell what differs between hosts.

// Whether a host folder text is absolute: "/srv/bbs"; on Windows "D:\BBS",
// "D:/BBS" or "\\server\share".
bool isAbsolutePath(std::string_view path);
// A host path in the form the services keep: "/" between components, and on
// Windows "\" turned into "/" and the drive letter in upper case.
std::string hostPathForm(std::string_view path);
// The length of the root that begins an absolute path in that form: 1 for
// "/", 3 for "C:/", the length of "//server/share" for a network folder.
std::size_t rootLength(std::string_view path);
// The host folder a drive letter stands for when KESTRAL_DRIVES does not name
// it: on POSIX drive C is "/" and the others are not mapped; on Windows every
// letter is the host's own drive.
std::string defaultDriveFolder(char letter);
// A host path as a message shows it to the sysop: as kept on POSIX; with the
// "\" of Windows between its components there.
std::string shownPathForm(std::string_view path);
// Whether the host's file names compare without regard to case (Windows).
bool namesIgnoreCase();
// Whether WCHOME and PATH may name host folders (POSIX), or are always in
// DOS form (Windows, where the two are the same).
bool environmentNamesHostFolders();

}  // namespace kestral::platform::hostio

namespace kestral::platform {

// Whether this host has drive letters of its own.
DriveLetters hostDriveLetters();

}  // namespace kestral::platform
