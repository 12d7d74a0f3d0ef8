#pragma once
// The configuration lines a run passes over without a word that look like a
// key meant to count: "BULETIN=", "LOG FILE=", a key indented by blanks, a
// key with nothing after its "=", a hub line before the first LOGFILE= line.
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_state.h"

namespace kestral::driver {

struct IgnoredLine {
    int number = 0;    // counting from 1
    std::string text;  // the line as read
    std::string why;   // "looks like BULLETIN=", ...
    std::string fix;   // "remove the blank in the key", ...
};

struct IgnoredLines {
    std::vector<IgnoredLine> first;  // at most kNotesKept, in file order
    std::size_t count = 0;           // all of them
};

// Reads the configuration file again, line by line, and gives those lines.
// A file that cannot be read ends it through the error report.
IgnoredLines linesLikeMistypedKeys(const platform::DriveMap& drives, std::string_view dosName);

// Whether a LOGFILE= line came before, opening a hub for LOGTYPE=, HUBID= and NETNAME=.
enum class HubBlock { NotYet, Open };

// The test on one upper-cased line; hub tells whether a LOGFILE= line
// came before it. Empty when the line counts or looks like no key.
std::string whyIgnored(std::string_view upperLine, HubBlock hub);

}  // namespace kestral::driver
