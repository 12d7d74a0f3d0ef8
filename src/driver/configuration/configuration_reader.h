#pragma once
// KESTRAL.CFG: the operator's description of the run, read into ctx.config.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/configuration/configuration_fault.h"
#include "platform/dos/host_state.h"
#include "shared/conference_set.h"
#include "shared/configuration.h"

namespace kestral::driver {

inline constexpr std::string_view kBadFormatMessage =
    "Configuration file: KESTRAL.CFG bad format. See documentation.";
inline constexpr std::string_view kHighlightErrorMessage =
    "ERROR Parsing HIGHLIGHT data from KESTRAL.CFG";

// Reads the file named dosName, the BBS name from MAKEWILD.DAT standing until
// a BBSNAME= line gives another. Any failure while the file is open ends the
// run with the bad-format message; a HIGHLIGHT= list that does not parse ends
// it through the error report.
Configuration readConfiguration(const platform::DriveMap& drives, std::string_view dosName,
                                std::string_view bbsName);

// A list item read only in part: "HIGHLIGHT=2;3" is read as 2, ";3" passed over.
struct PartRead {
    int line = 0;
    std::string key;  // "HIGHLIGHT=" or "EXCLUDE="
    std::string item;
    std::string read;
    std::string passedOver;
};

// The notes of one kind a reading keeps; the rest are only counted, so that
// a file of any size is read in bounded memory.
inline constexpr std::size_t kNotesKept = 20;

// The configuration test's reading: a HIGHLIGHT= list that does not parse is
// noted and the rest of the file read on; a fault the run would end on with
// the bad-format message ends the reading and is given with the
// configuration as far as it was read.
struct ConfigurationReading {
    Configuration config;
    std::optional<ConfigurationFault> fault;  // the run's bad format
    std::optional<ConfigurationFault>
        highlightFault;               // the first HIGHLIGHT= list that does not parse
    std::vector<int> outputLines;     // the line of each output, counting from 1
    std::vector<PartRead> partReads;  // the first kNotesKept
    std::size_t partReadCount = 0;
    int settingLines = 0;  // lines that count as a key and its value
};
ConfigurationReading readWholeConfiguration(const platform::DriveMap& drives,
                                            std::string_view dosName, std::string_view bbsName);

// The settings a line may give besides the outputs (BULLETIN=, ...), and the
// key each begins with: the reader and the configuration test's account of
// ignored lines both take the keys from kSettingKeys.
enum class Setting { BbsName, Highlight, LogFile, LogType, HubId, NetName, Exclude, StaleDays };
inline constexpr std::array<std::string_view, 8> kSettingKeys = {
    "BBSNAME=", "HIGHLIGHT=", "LOGFILE=", "LOGTYPE=",
    "HUBID=",   "NETNAME=",   "EXCLUDE=", "STALEDAYS="};
constexpr std::string_view keyOf(Setting setting) {
    return kSettingKeys[static_cast<std::size_t>(setting)];
}

}  // namespace kestral::driver
