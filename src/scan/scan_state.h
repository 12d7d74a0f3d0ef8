#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kestral::scan {

// What a kept date or time text holds in a scan made ahead of the tool's
// earlier hubs, before the scan finds one of its own: longer than any text a
// log line gives, so no log can make it.
inline constexpr std::string_view kUnknownKeptText = "\x01kept text of an earlier hub\x01";

// State the scanners keep for the whole run, never reset between logs.
struct ScanState {
    std::string tnetDate, tnetTime;
    std::string wcuucpDate, wcuucpTime;
    std::string wcgateDate, wcgateTime;
    bool wildmailVersionChecked = false;
    bool gomailVersionChecked = false;
    std::string platinumVersionText;
    bool platinumNewFormat = false;
    // wcUUCP: the conference names, read once, before its first log is read,
    // and the highest stored entry, kept for the run.
    std::vector<std::string> wcuucpNames;
    bool wcuucpNamesRead = false;
    int highestStoredConference = 0;
    // A transfer was recorded with a kept text still kUnknownKeptText.
    bool unknownTextUsed = false;

    bool operator==(const ScanState&) const = default;
};

}  // namespace kestral::scan
