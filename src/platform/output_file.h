#pragma once
// A bulletin file written whole or not at all: the bytes go to a temporary
// file beside the target, which replaces the target only once it is complete
// and on disk. Until then the earlier file of that name stays as it was.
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

// Writes what is pending, syncs it and renames it over the target, keeping the
// target's permission bits, and its owner and group where the run may set them.
// A failure removes the temporary file and ends the run.
void commitOutput(OutputFile& file);

// Closes and removes the temporary file; the target is left untouched.
void discardOutput(OutputFile& file);

// The host's half of the above, in output_file_posix.cpp and its twins: the
// temporary file beside the target host path (a symbolic link to the target
// is followed, the target's owner and permissions carried over), and the
// pending bytes handed to the system.
void openTemporaryFor(OutputFile& file, const std::string& targetHostPath);
void writePending(OutputFile& file);

}  // namespace kestral::platform
