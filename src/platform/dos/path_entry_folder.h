#pragma once
// The folder a PATH entry stands for.
#include <string>
#include <string_view>

#include "platform/dos/host_state.h"

namespace kestral::platform {

// The folder that a directory text of findOnPath stands for, in DOS form with
// its drive ("C:\WC"): the folder the search looked in. "" is the current
// directory; a relative entry ("..\", "BBS", "C:BBS") is taken from the
// current directory of its drive, with "." and ".." applied. Returned as
// written when the working directory lies under no mapped drive.
std::string pathEntryFolder(const DriveMap& drives, std::string_view entry);

}  // namespace kestral::platform
