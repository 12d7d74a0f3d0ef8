#pragma once
// The traffic history merged with the night's counts: the history's lines
// read one at a time and passed on, the records of the night's column dates
// put in date order among them in place of any the history held for those
// dates. Lines that cannot be read are passed on as they are, and noted.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bulletin/bulletin_sources.h"
#include "bulletin/output_request.h"
#include "platform/dos/host_state.h"
#include "platform/output_file.h"
#include "shared/traffic_history.h"

namespace kestral::bulletin {

// The key of the history's output line.
inline constexpr std::string_view kHistoryKey = "HISTORY=";

// Whether the night's records hold the conferences' traffic or only the
// board's and the hubs'.
enum class NightConferences { Left, Counted };

// The records of the night's dated columns, oldest date first: per date the
// board's total, each hub's own traffic, then each conference with traffic in
// number order.
std::vector<HistoryRecord> nightRecords(const BulletinSources& sources,
                                        NightConferences conferences);

// The history lines that could not be read: how many, and the numbers of the
// first few.
struct DamagedLines {
    std::int64_t count = 0;
    std::vector<std::int64_t> first;
};

// What a look through a history found.
struct HistoryFindings {
    bool found = false;
    std::int64_t records = 0;
    std::int32_t firstDate = 0;  // yyyymmdd, 0 when none
    std::int32_t lastDate = 0;
    DamagedLines damaged;
};

// One line of the merged history: its record, or null for a line kept as it
// was because it cannot be read.
using HistorySink = std::function<void(std::string_view line, const HistoryRecord* record)>;

// Streams the history of that DOS name (none there: an empty one) merged with
// the night's records to the sink, the header line first; what it read is
// returned. A history that cannot be opened or read ends the run naming it.
HistoryFindings mergeHistory(const platform::DriveMap& drives, std::string_view historyName,
                             const std::vector<HistoryRecord>& night, const HistorySink& sink);

// The history named by the configuration's HISTORY= line, nullopt without one.
std::optional<std::string> historyFileOf(const Configuration& config);

// The words of the warning for a history's damaged lines, after the file's
// name in both forms.
std::string damagedLinesWarning(const std::string& bothNames, const DamagedLines& damaged);

// The history written: the file's old lines merged with the night's records.
void writeHistoryBody(const BulletinSources& sources, const OutputRequest& request,
                      platform::OutputFile& file);

}  // namespace kestral::bulletin
