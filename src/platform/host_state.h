#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/host_file.h"

namespace kestral::platform {

// The DOS view of the host: which host folder each drive letter stands for.
// Built from KESTRAL_DRIVES at start-up; drive C is always defined.
struct DriveMap {
    std::array<std::string, 26> hostRoot;  // index 0 = A; empty = drive not mapped
    // The first entry that is not a letter, "=" and an absolute folder, or
    // that gives a letter a second time.
    std::string badEntry;
};

// State of the host services shared by the whole run.
struct HostState {
    DriveMap drives;
    int ecode = 0;  // ECode: outcome of the last file-system service, 0 = success
    // The files open through openFile: handle n is openFiles[n - 1], a closed
    // one kNoHostFile.
    std::vector<HostFile> openFiles;
};

}  // namespace kestral::platform
