#pragma once
// What a log says of the hubs it serves, for a hub whose tool names its hubs
// in the log (a hubNameMark in its row of the mail-tool table): whether the hub's HUBID
// appears the way the tool's scans look for it, and the names the log does
// give. Read only for a hub whose log holds no transfer of it, to tell a
// mistyped HUBID= from a link that sent nothing.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/text/line_reader.h"
#include "scan/mail_tools.h"
#include "shared/configuration.h"

namespace kestral::scan {

// The most names kept; a log naming more says so.
inline constexpr std::size_t kMostHubNames = 5;

struct HubNamesSeen {
    bool anyLine = false;            // the log holds at least one line
    bool hubIdFound = false;         // a line names the hub as the tool's scans look for it
    std::vector<std::string> names;  // upper-cased, first seen first, each once
    bool moreNames = false;          // the log names more than kMostHubNames
};

// Reads the open log to its end.
HubNamesSeen hubNamesInLog(const MailTool& tool, const HubEntry& hub, platform::LineReader& log);

}  // namespace kestral::scan
