#include "scan/hub_names.h"

#include <algorithm>

#include "scan/log_text.h"
#include "shared/text.h"

namespace kestral::scan {

namespace {

// The word after the mark: blanks skipped, up to the next blank or tab.
std::string nameAfter(std::string_view line, std::size_t markEnd) {
    std::string_view rest = trimLeading(line.substr(markEnd));
    return upperAscii(rest.substr(0, rest.find_first_of(" \t")));
}

}  // namespace

HubNamesSeen hubNamesInLog(const MailTool& tool, const HubEntry& hub, platform::LineReader& log) {
    HubNamesSeen seen;
    // A tool with a hub-name test names the hub of each block at a line's
    // start and compares the whole name; the others search every line for the
    // id, blanks around it.
    std::string_view line;
    while (platform::nextLine(log, line)) {
        seen.anyLine = true;
        if (tool.hubNameMark.empty()) continue;
        const std::size_t mark = line.find(tool.hubNameMark);
        if (tool.hubNameIs != nullptr) {
            if (mark != 0) continue;
            seen.hubIdFound = seen.hubIdFound || tool.hubNameIs(line, hub.hubId);
        } else if (!seen.hubIdFound && !hub.hubId.empty()) {
            seen.hubIdFound = line.find(hub.hubId) != std::string_view::npos;
        }
        if (mark == std::string_view::npos) continue;
        std::string name = nameAfter(line, mark + tool.hubNameMark.size());
        if (name.empty() ||
            std::find(seen.names.begin(), seen.names.end(), name) != seen.names.end())
            continue;
        if (seen.names.size() < kMostHubNames)
            seen.names.push_back(std::move(name));
        else
            seen.moreNames = true;
    }
    return seen;
}

}  // namespace kestral::scan
