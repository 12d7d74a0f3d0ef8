#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/host_file.h"
#include "shared/file_failure.h"

namespace kestral::platform {

// The DOS view of the host: which host folder each drive letter stands for.
// Built from KESTRAL_DRIVES at start-up; drive C is always defined.
struct DriveMap {
    std::array<std::string, 26> hostRoot;  // index 0 = A; empty = drive not mapped
    // The first entry that is not a letter, "=" and an absolute folder, or
    // that gives a letter a second time.
    std::string badEntry;
    bool fromVariable = false;     // KESTRAL_DRIVES was set and not empty
    bool driveCDefault = true;     // drive C is "/" because no entry mapped it
    std::array<bool, 26> named{};  // the letters an entry of KESTRAL_DRIVES maps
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
    int ecode = 0;  // ECode: outcome of the last file-system service, 0 = success
    // The files open through openFile: handle n is openFiles[n - 1], a closed
    // one kNoHostFile.
    std::vector<HostFile> openFiles;
    // The file behind a non-zero ECode, when the failing service had one.
    FileFailure failure;
    std::vector<HandleName> openNames;
};

}  // namespace kestral::platform
