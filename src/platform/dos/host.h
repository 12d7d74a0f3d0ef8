#pragma once
// The DOS view of the host and the file services under it: drive letters,
// DOS paths and names, the directory searches, the PATH and WCHOME, handles
// on binary files and text files opened by DOS name. Nothing here names the
// host's operating system; what differs between hosts lives in the platform's
// *_posix.cpp and *_win32.cpp files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/host_state.h"
#include "platform/text/line_reader.h"

namespace kestral::platform {

// ---- Drive map and paths -------------------------------------------------

// Whether this host has drive letters of its own.
DriveLetters hostDriveLetters();

// Reads KESTRAL_DRIVES ("C=/srv/bbs;D=/mnt/cd"); unset or empty maps C to "/".
// Drive C is always defined ("/" unless the variable maps it). An entry that is
// not a letter, "=" and an absolute host folder, or that names a letter an
// earlier entry gave, is ignored and kept as badEntry (the first such one).
// Folders are kept without a trailing "/".
DriveMap driveMapFromEnvironment();

// The drive map the services use: the given one when it has been filled (drive
// C set), else the one KESTRAL_DRIVES gives now.
DriveMap drivesOf(const DriveMap& drives);

// The current drive letter and DOS directory (upper case, no drive, no leading
// "\", empty for the root), from the host working directory; nullopt when the
// working directory lies under no mapped drive.
struct DosLocation {
    char drive = 'C';
    std::string directory;
};
std::optional<DosLocation> currentLocation(const DriveMap& drives);

// The current drive letter: that of currentLocation, or C when the working
// directory lies under no mapped drive.
char currentDrive(const DriveMap& drives);

// Why a DOS path could not be turned into a host path.
// BadName: the path names no file at all (empty, holding a byte below 32, or ending in a separator
// where a file name is needed). AccessRefused: a folder on the way may not be searched.
enum class PathFault { None, NoSuchFile, NoSuchPath, BadDrive, BadName, AccessRefused };

struct HostPath {
    // The host path; the last component may not exist (see fault). When a
    // folder on the way could not be found, the path as far as it was found
    // with the rest as written, and blockedAt names that folder.
    std::string path;
    PathFault fault = PathFault::None;
    std::string blockedAt;
};

// An existing file or folder, each component matched case-insensitively: the
// exact name first, else the first case-insensitive match in byte order. A path
// ending in a separator names its folder. A relative path with no drive letter,
// while the working directory lies under no mapped drive, is taken relative to
// the working directory itself.
HostPath resolveExisting(const DriveMap& drives, std::string_view dosPath);
// A file about to be created: its folder must exist; the last component takes
// the name of an existing entry that matches case-insensitively, else the name as given.
HostPath resolveForCreate(const DriveMap& drives, std::string_view dosPath);

// A host folder (absolute) in DOS form through the drive map ("C:\WC", the
// host's case kept; a drive root gives "C:\"); nullopt when it is not absolute
// or lies under no mapped drive.
std::optional<std::string> dosFormOf(const DriveMap& drives, std::string_view hostFolder);

// The host file a DOS name stands for, told apart from every other file
// (another name of the same file, a link to it, gives the same identity);
// nullopt when there is no such file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> identityOf(const DriveMap& drives, std::string_view dosName);

// A file the host refused, named both ways with the host's reason: a path
// that could not be resolved (the folder that stopped it named), or an error
// code on the host path (detail, when given, follows the host's words).
FileFailure failureOfPath(const DriveMap& drives, std::string_view dosName, const HostPath& host);
FileFailure failureOfError(std::string_view dosName, const std::string& hostName, int err,
                           std::string_view detail = {});

// The host's working directory ("" when it cannot be read), as a message
// shows it.
std::string hostWorkingDirectory();

// A host path as a message shows it to the sysop (on Windows with "\").
std::string shownHostPath(std::string_view hostPath);

// An environment variable as set (KESTRAL_DRIVES, WCHOME, PATH); nullopt when unset.
std::optional<std::string> environmentValue(const char* name);

// ---- Services that report in ECode (host.ecode) ----------------------------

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

// The current directory of a drive (0 or the current drive's number: the
// working directory; another mapped drive: its root, ""). Sets ECode (259 when
// the working directory lies under no mapped drive, or the drive is not
// mapped); driveOut gets the current drive, 1 = A.
std::string getCurrentDir(HostState& host, int drive, int& driveOut);

// The PATH search for a file (folders do not match); sets ECode (258 when not
// found). The directory text is "" for the current directory, else the entry as
// written in PATH. A PATH holding ";", "\" or starting with a drive letter is a
// DOS PATH: entries split on ";", an empty entry ends the search. Any other PATH
// is a POSIX one: split on ":", empty entries dropped, each folder turned into
// DOS form (folders under no mapped drive are skipped).
std::string findOnPath(HostState& host, std::string_view name);

// The folder that a directory text of findOnPath stands for, in DOS form with
// its drive ("C:\WC"): the folder the search looked in. "" is the current
// directory; a relative entry ("..\", "BBS", "C:BBS") is taken from the
// current directory of its drive, with "." and ".." applied. Returned as
// written when the working directory lies under no mapped drive.
std::string pathEntryFolder(const DriveMap& drives, std::string_view entry);

// The value of WCHOME in DOS form ("" when unset or empty). A value starting
// with "/" is a host folder turned into DOS form ("" when it lies under no
// mapped drive); any other value is returned as written.
std::string wchomeValue(const DriveMap& drives);

enum class Access { ReadOnly, ReadWrite };

// Handle-level access to binary files. 0 = no handle. Opens an existing file
// only, never creates; a folder is refused (261). Returns 0 on failure.
int openFile(HostState& host, std::string_view dosName, Access access);
// The same, writing the handle only on success: on failure the caller's handle
// variable keeps what it held.
void openFile(HostState& host, std::string_view dosName, Access access, int& handle);
// Closes the handle and sets it to 0; closing handle 0 gives 262.
void closeFile(HostState& host, int& handle);
// The size; leaves the file position at 0.
std::int32_t fileSize(HostState& host, int handle);
// Reads up to count bytes at position (0 = the current position); returns the
// number read (fewer at the end of the file, 0 past it; 0 on failure), sets ECode.
std::int32_t readBlock(HostState& host, int handle, std::int32_t position, char* buffer,
                       std::int32_t count);
// ECode 0 when an entry matches, else the failure code (258 no match, 259 the
// folder does not exist, 261 the folder cannot be read).
void findFirst(HostState& host, std::string_view pattern, EntryKinds kinds = EntryKinds::All);

// ECode of a host errno: 258 no such file, 259 no such path, 260 too many open
// files, 261 access refused, 262 bad handle, else 256 + a fixed number. One
// documented table, in error_codes.cpp.
int ecodeOfErrno(int err);
// ECode of a path that could not be resolved (0 for PathFault::None).
int ecodeOfFault(PathFault fault);

// The run's error number of a host failure (53 file missing, 76 path missing,
// 70 access refused, 75 folder in place of a file, 61 disk full, 57 I/O, 67 too
// many files, 7 out of memory, ...). One documented table, in error_codes.cpp.
int errorNumberOfErrno(int err);
// The error number of a path that could not be resolved (0 for PathFault::None).
int errorNumberOfFault(PathFault fault);

// Opens a text file by DOS name for line reading; a failure ends the run
// through the error report with the failure's error number (53, 76, 70, 75 for
// a folder, ...). Leaves ECode alone.
void openText(const DriveMap& drives, std::string_view dosName, LineReader& reader);
// Ends the run through the error report for the failed read of a text file
// opened by openText (reader.readErrno set), naming the file.
[[noreturn]] void stopWithReadFailure(const LineReader& reader);

}  // namespace kestral::platform
