#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/conference_set.h"
#include "shared/log_type.h"

namespace kestral {

// The most output lines and hubs a configuration holds.
inline constexpr int kMaxOutputs = 15;
inline constexpr int kMaxHubs = 15;

// A hub whose last transfer is more than this many days old is named as
// stale at the end of the run; 0 turns the test off.
inline constexpr std::int32_t kDefaultStaleDays = 3;

// One BULLETIN=, HELLO=, TOMCAT=, WCMAIL= or JSON= line, upper-cased, key included.
using OutputSpec = std::string;

struct HubEntry {
    std::string logFileName;  // upper case, trimmed
    LogType logType = LogType::None;
    std::string hubId;         // upper case, trimmed, one blank on each side; empty when not given
    std::string networkName;   // case kept, trimmed, at most 58 characters
    std::string lastTransfer;  // HubLastTransfer: yymmddhh:mm, filled by the transfer-date scan
    int line = 0;              // its LOGFILE= line in the configuration file, counting from 1
    // The mail tool's own name as the LOGTYPE= line named it ("wcECHO", which
    // shares type 8 with wcGATE); empty while no LOGTYPE= line named a tool.
    std::string_view toolName;
};

struct Configuration {
    std::string bbsName;
    // The output lines as the writers get them: upper-cased, none empty, at
    // most kMaxOutputs, in file order.
    std::vector<OutputSpec> outputs;
    std::vector<HubEntry> hubs;  // at most kMaxHubs, in file order
    ConferenceSet highlight;
    bool highlightGiven = false;
    ConferenceSet exclude;
    std::int16_t bulletinNumber = 0;
    std::int32_t staleDays = kDefaultStaleDays;  // STALEDAYS=
};

}  // namespace kestral
