#pragma once
// The DOS view of the host and the services under it: the one header behind
// which every host-specific operation lives.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/line_reader.h"
#include "shared/run_context.h"

namespace kestral::platform {

// ---- Drive map and paths -------------------------------------------------

// Reads KESTRAL_DRIVES ("C=/srv/bbs;D=/mnt/cd"); unset or empty maps C to "/".
DriveMap driveMapFromEnvironment();

// The current drive letter and DOS directory (upper case, no drive, no leading
// "\", empty for the root), from the host working directory; nullopt when the
// working directory lies under no mapped drive.
struct DosLocation {
    char drive = 'C';
    std::string directory;
};
std::optional<DosLocation> currentLocation(const RunContext& ctx);

// Why a DOS path could not be turned into a host path.
enum class PathFault { None, NoSuchFile, NoSuchPath, BadDrive };

struct HostPath {
    std::string path;  // the host path; the last component may not exist (see fault)
    PathFault fault = PathFault::None;
};

// An existing file or folder, each component matched case-insensitively.
HostPath resolveExisting(const RunContext& ctx, std::string_view dosPath);
// A file about to be created: its folder must exist; the last component takes
// the name of an existing entry that matches case-insensitively, else the name as given.
HostPath resolveForCreate(const RunContext& ctx, std::string_view dosPath);

// A host folder (absolute) in DOS form through the drive map ("C:\WC"); nullopt
// when it lies under no mapped drive.
std::optional<std::string> dosFormOf(const RunContext& ctx, std::string_view hostFolder);

// ---- Services that report in ECode (ctx.host.ecode) ------------------------

int dosVersion();  // 500

// Number of directory entries matching a name or a "*"/"?" pattern in its last
// component; directories count; 0 on any failure. Leaves ECode alone.
int countFiles(const RunContext& ctx, std::string_view pattern);

// The current directory of the current drive (drive 0 only): sets ECode (259
// when the working directory lies under no mapped drive); driveOut gets 1 = A.
std::string getCurrentDir(RunContext& ctx, int drive, int& driveOut);

// The PATH search; sets ECode (258 when not found). The directory text is ""
// for the current directory, else the entry as written in PATH.
std::string findOnPath(RunContext& ctx, std::string_view name);

// The value of WCHOME in DOS form ("" when unset or empty).
std::string wchomeValue(const RunContext& ctx);

enum class Access { ReadOnly, ReadWrite };

// Handle-level access to binary files. 0 = no handle.
int openFile(RunContext& ctx, std::string_view dosName, Access access);
void closeFile(RunContext& ctx, int& handle);
std::int32_t fileSize(RunContext& ctx, int handle);
// Reads up to count bytes at position (0 = the current position); returns the
// number read, sets ECode.
std::int32_t readBlock(RunContext& ctx, int handle, std::int32_t position, char* buffer,
                       std::int32_t count);
// ECode 0 when an entry matches, else the failure code.
void findFirst(RunContext& ctx, std::string_view pattern);

// ECode of a host errno: 258 no such file, 259 no such path, 260 too many open
// files, 261 access refused, 262 bad handle, else 256 + a fixed number.
int ecodeOfErrno(int err);

// The run's error number of a host failure (53 file missing, 76 path missing,
// 70 access refused, 75 folder in place of a file, 61 disk full, 57 I/O, 67 too
// many files, 7 out of memory, ...). One documented table, in host.cpp.
int errorNumberOfErrno(int err);

// Opens a text file by DOS name for line reading; a failure ends the run
// through the error report with the failure's error number.
void openText(RunContext& ctx, std::string_view dosName, LineReader& reader);

// ---- Terminal, keyboard, time -------------------------------------------

struct VideoInfo {
    int rows = 25;
    int flags = 0;  // 0x80 colour
};
VideoInfo detectVideo();

// One waiting key, consumed; false when none. Never waits.
bool keyWaiting();
double timeOfDay();  // seconds since midnight

// Puts stdin (when it is a terminal) into non-canonical mode without echo for
// the run; restoreTerminal undoes it and is safe to call more than once.
void prepareKeyboard();
void restoreTerminal();

// SIGINT and SIGTERM: write the restore text (when set), restore the keyboard,
// remove the pending temporary file (when set), exit with 130 or 143.
void installInterruptHandlers();
// The bytes that put the terminal back in order when the run is cut short;
// empty for none. At most 255 bytes are kept.
void setInterruptRestoreText(std::string_view bytes);
// A temporary file to remove when the run is cut short (an output being
// written); nullptr or "" when there is none. Copied; at most 4095 bytes.
void setPendingTemporary(const char* hostPath);

}  // namespace kestral::platform
