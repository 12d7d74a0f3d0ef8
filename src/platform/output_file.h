#pragma once
// A bulletin file written whole or not at all: the bytes go to a temporary
// file beside the target, which replaces the target only once it is complete
// and on disk. Until then the earlier file of that name stays as it was.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/host_file.h"
#include "platform/host_state.h"

namespace kestral::platform {

struct OutputFile {
    HostFile file = kNoHostFile;  // the temporary file, when one is open
    std::string targetPath;       // host path the file will have
    std::string temporaryPath;    // host path it is written under; empty once settled
    std::string pending;          // bytes not yet handed to the system
    std::string dosName;          // the name the bulletin was asked for, for naming a failure

    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // A file left unfinished (the run stopped while writing it) is removed.
    ~OutputFile();
};

// Opens a temporary file in the folder of the DOS name; a failure ends the run
// through the error report with the failure's error number.
void createOutput(const DriveMap& drives, OutputFile& file, std::string_view dosName);

// Adds one line and its CR LF.
void writeOutputLine(OutputFile& file, std::string_view line);

// Adds bytes as they are, for a file that is no bulletin.
void writeOutputBytes(OutputFile& file, std::string_view bytes);

// Writes what is pending, syncs it and renames it over the target, keeping the
// target's permission bits, and its owner and group where the run may set them.
// A failure removes the temporary file and ends the run.
void commitOutput(OutputFile& file);

// Closes and removes the temporary file; the target is left untouched.
void discardOutput(OutputFile& file);

// The host's half of the above, in output_file_posix.cpp and its twins: the
// temporary file beside the target host path, and the pending bytes handed to
// the system. Only a regular file is ever replaced: anything else at the
// target (a folder, a device, a FIFO, a socket, a link that leads nowhere) is
// refused with error 75, nothing written. A symbolic link is followed only
// when it belongs to the account running the program or to the administrator
// (root), as the kernel's protected-symlinks rule does in shared folders; the
// file it leads to is replaced and keeps its owner and permissions.
void openTemporaryFor(OutputFile& file, const std::string& targetHostPath);
// 0 when a bulletin may be put at the target host path (nothing there, a
// regular file, or a link the run follows to one); else the error code the
// run would stop with (EISDIR for anything that is not a regular file).
int targetRefusal(const std::string& targetHostPath);
void writePending(OutputFile& file);
// For the host halves: the last component of a host path, and the end of a
// bulletin whose writing failed with a host error code (the temporary file
// removed, the run stopped naming the bulletin).
std::string baseNameOf(const std::string& hostPath);
[[noreturn]] void failOutput(OutputFile& file, int err);

// ---- Temporary names, the same on every host -------------------------------------

// The longest file name the hosts' file systems take.
inline constexpr std::size_t kLongestFileName = 255;

// The name of a bulletin's temporary file in its folder: "." + name +
// ".kestral-" + process id + "-" + attempt, the bulletin's name cut short
// where the whole would be longer than kLongestFileName, so that a temporary
// name fits whenever the bulletin's own name does.
std::string temporaryNameFor(std::string_view bulletinName, long processId, int attempt);

// The process id in the name of a temporary file of that bulletin, as
// temporaryNameFor makes them; 0 when the name is no such temporary.
long processOfTemporary(std::string_view entryName, std::string_view bulletinName);

}  // namespace kestral::platform
