#pragma once
// A bulletin file written whole or not at all: the bytes go to a temporary
// file beside the target, which replaces the target only once it is complete
// and on disk. Until then the earlier file of that name stays as it was.
#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_state.h"
#include "platform/host_file.h"

namespace kestral::platform {

struct OutputFile {
    HostFile file = kNoHostFile;  // the temporary file, when one is open
    std::string targetPath;       // host path the file will have
    std::string temporaryPath;    // host path it is written under; empty once settled
    std::string pending;          // bytes not yet handed to the system
    std::string dosName;          // the name the bulletin was asked for, for naming a failure
    int pendingSlot = -1;         // where the interrupt handlers find the temporary file
    bool complete = false;        // all written, the file still open until placed
    bool onDisk = false;          // and synced to the disk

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
// A failure removes the temporary file and ends the run. The same as
// completeOutput and then placeOutput.
void commitOutput(OutputFile& file);

// The two halves of commitOutput. completeOutput writes what is pending to
// the temporary file, which stays beside the target, open and locked as the
// mark of a live run (and is removed if the run is cut short or the file
// discarded); placeOutput syncs it to the disk, renames it over the target,
// an atomic replace, closes it and syncs the folder. A failure of either
// removes the temporary file and ends the run.
void completeOutput(OutputFile& file);
void placeOutput(OutputFile& file);

// The night's outputs, put in place together: each is written complete to its
// temporary file first, and only when all of them are does putInPlace sync
// them all to the disk, then rename them over their targets, in the order
// they were added, then sync each of their folders once. A run that stops
// before then leaves every earlier bulletin as it was: the batch removes the
// temporaries it still holds when it goes. Only a power cut during the final
// renames, a moment, can leave some bulletins new and the others old.
struct OutputBatch {
    std::vector<std::unique_ptr<OutputFile>> files;
};
// A new output at the end of the batch.
OutputFile& addOutput(OutputBatch& batch);
void putInPlace(OutputBatch& batch);

// Closes and removes the temporary file; the target is left untouched.
void discardOutput(OutputFile& file);

// The host's half of the above, in output_file_posix.cpp and its twins: the
// temporary file beside the target host path, and the pending bytes handed to
// the system. Only a regular file is ever replaced: anything else at the
// target (a folder, a device, a FIFO, a socket, a link that leads nowhere) is
// refused with error 75, nothing written. A symbolic link is followed only
// when it belongs to the account running the program or to the administrator
// (root), as the kernel's protected-symlinks rule does in shared folders,
// whichever part of the path it is (a folder link too); the file it leads to
// is replaced and keeps its owner and permissions.
void openTemporaryFor(OutputFile& file, const std::string& targetHostPath);
// Why a bulletin may not be put at the target host path: err 0 when it may
// (nothing there, a regular file, or a link the run follows to one); else the
// error code the run would stop with (EISDIR for anything that is not a
// regular file) and the host path to blame (the target, or a link on the way).
struct TargetRefusal {
    int err = 0;
    std::string path;
};
TargetRefusal targetRefusal(const std::string& targetHostPath);
// A sysop marks a bulletin read-only to keep it, and DOS refused to write
// such a file: targetRefusal gives kReadOnlyTarget for it. On Windows that is
// the read-only attribute; on POSIX a file the running account may not open
// for writing (root may, as the host allows it).
inline constexpr int kReadOnlyTarget = EACCES;  // the run's error 70
// The words a refused target's failure adds to the host's reason.
std::string_view refusalDetail(int err);
// Hands the pending bytes to the system.
void writePending(OutputFile& file);
// The temporary file's bytes synced to the disk (once); the rename of a
// synced temporary over its target, which closes it; the folders of the
// targets renamed into synced once each, so that the renames themselves last.
void syncOutput(OutputFile& file);
void renameOutput(OutputFile& file);
void syncFoldersOf(const std::vector<std::string>& targetHostPaths);

// The host's own steps the shared part builds on: a new temporary file made
// at a host path (0; EEXIST when the name is taken, by another file or by a
// run that took it for stale; else the host's error code), held for as long
// as it is open as the mark of a live run; bytes written; the file's bytes
// synced to disk (0 or the error code); the disk's writing of a complete
// file's bytes begun without waiting for it, where the host can, so that the
// sync before the renames finds them written or on their way (a failure
// here is met again by that sync).
int createTemporary(const std::string& hostPath, HostFile& file);
void writeHostBytes(OutputFile& file, const char* data, std::size_t size);
int syncToDisk(HostFile file);
void startWritingToDisk(HostFile file);

// For the host halves: the last component of a host path; the end of a
// bulletin whose writing failed with a host error code (the temporary file
// removed, the run stopped naming the bulletin); the stop on a refused target
// (err as targetRefusal gives it, at that host path); the temporary file made
// beside the target under the first free name (folderPrefix ends in the
// host's separator) and registered for removal should the run be cut short;
// the temporary no longer to be removed once it is in place or gone.
std::string baseNameOf(const std::string& hostPath);
[[noreturn]] void failOutput(OutputFile& file, int err);
[[noreturn]] void stopOnRefusedTarget(const OutputFile& file, const std::string& hostPath, int err);
void makeTemporary(OutputFile& file, const std::string& folderPrefix, std::string_view name);
void forgetTemporary(OutputFile& file);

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
