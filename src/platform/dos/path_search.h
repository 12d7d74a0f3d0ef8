#pragma once
// The PATH search for a file, and WCHOME in DOS form.
#include <string>
#include <string_view>

#include "platform/dos/host_state.h"

namespace kestral::platform {

// The PATH search for a file (folders do not match); sets ECode (258 when not
// found). The directory text is "" for the current directory, else the entry as
// written in PATH. A PATH holding ";", "\" or starting with a drive letter is a
// DOS PATH: entries split on ";", an empty entry ends the search. Any other PATH
// is a POSIX one: split on ":", empty entries dropped, each folder turned into
// DOS form (folders under no mapped drive are skipped).
std::string findOnPath(HostState& host, std::string_view name);

// The value of WCHOME in DOS form ("" when unset or empty). A value starting
// with "/" is a host folder turned into DOS form ("" when it lies under no
// mapped drive); any other value is returned as written.
std::string wchomeValue(const DriveMap& drives);

}  // namespace kestral::platform
