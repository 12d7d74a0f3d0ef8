#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/dos/ecode.h"
#include "platform/host_file.h"
#include "shared/file_failure.h"

namespace kestral::platform {

// What a drive letter stands for when KESTRAL_DRIVES does not name it: on a
// host with drive letters of its own (Windows) the host's drive of that
// letter, if there is one; elsewhere drive C is the root folder "/" and the
// other letters stand for nothing.
enum class DriveLetters { MappedOnly, HostsOwn };

// Where a drive letter's folder came from.
enum class DriveOrigin {
    None,       // the letter stands for no folder
    Variable,   // an entry of KESTRAL_DRIVES
    HostRoot,   // drive C as the root folder, no entry having mapped it
    HostDrive,  // the host's own drive of that letter
};

// The DOS view of the host: which host folder each drive letter stands for.
// Built from KESTRAL_DRIVES at start-up; drive C is always defined.
struct DriveMap {
    std::array<std::string, 26> hostRoot;  // index 0 = A; empty = drive not mapped
    std::array<DriveOrigin, 26> origin{};  // index 0 = A
    // The first entry that is not a letter, "=" and an absolute folder, or
    // that gives a letter a second time.
    std::string badEntry;
    bool fromVariable = false;  // KESTRAL_DRIVES was set and not empty
    DriveLetters letters = DriveLetters::MappedOnly;
};

// The names an open handle was opened by, for naming it when a read fails.
struct HandleName {
    int handle = 0;
    std::string dosName;
    std::string hostName;
};

// State of the host services shared by the whole run.
struct HostState {
    DriveMap drives;
    ECode ecode = ECode::Success;  // outcome of the last file-system service
    // The files open through openFile: handle n is openFiles[n - 1], a closed
    // one kNoHostFile.
    std::vector<HostFile> openFiles;
    // The file behind a non-zero ECode, when the failing service had one.
    FileFailure failure;
    std::vector<HandleName> openNames;
};

}  // namespace kestral::platform
