#pragma once
// The host's own file operations, by host path and open file, for the
// platform's services to build on. Each that can fail gives 0 or the failure's
// error code (an errno value of <cerrno>, whatever the host's own codes are),
// which error_codes.cpp turns into an ECode or a run error number.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_file.h"

namespace kestral::platform::hostio {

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

struct HostIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
};
std::optional<HostIdentity> identity(const std::string& path);

}  // namespace kestral::platform::hostio
