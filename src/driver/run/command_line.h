#pragma once
// The two command tails that are not a configuration file name.
#include <string>
#include <string_view>

#include "platform/dos/host_state.h"

namespace kestral::driver {

enum class TailRequest {
    Run,      // the tail names the configuration file (or is empty)
    Help,     // "-h", "/?" or "--help", in any case
    Version,  // "-V" or "--version", in any case
    Check,    // "--check", alone or followed by one blank and a configuration file name
};

// The tails "-h", "/?", "--help", "-V" and "--version" (in any case, as the
// file name is read: nobody names a configuration file "-H"), "--check" and
// "--check NAME" ask for something else; any other tail ("--help x",
// " --help") is a configuration file name.
TailRequest tailRequest(std::string_view commandTail);

// The configuration file name of a "--check NAME" tail; empty for "--check".
std::string_view checkedConfigurationName(std::string_view commandTail);

// The usage, in the words of the host: a host with drive letters of its own
// (Windows) is told of its drive letters, the nightly batch file, the exit
// statuses it meets and KESTRAL.TXT; any other of its drive map, cron and the
// manual page.
std::string helpText(platform::DriveLetters host);
std::string versionLine(std::string_view versionText);  // "kestral 2.59\n"

}  // namespace kestral::driver
