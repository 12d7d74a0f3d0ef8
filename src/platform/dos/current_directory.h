#pragma once
// The current directory of a drive, as DOS tells it.
#include <string>

#include "platform/dos/host_state.h"

namespace kestral::platform {

// The current directory of a drive (0 or the current drive's number: the
// working directory; another mapped drive: its root, ""). Sets ECode (259 when
// the working directory lies under no mapped drive, or the drive is not
// mapped); driveOut gets the current drive, 1 = A.
std::string getCurrentDir(HostState& host, int drive, int& driveOut);

}  // namespace kestral::platform
