#pragma once
// The skeleton of a traffic scan whose log is a series of runs, each from a
// start line dated mm/dd to a stop line, and in which a line naming the hub
// opens the hub's own section of the run (GOMail, WILDMail). The skeleton
// finds the runs of the four columns; the tool's two steps read the lines of
// a run and of the hub's section and say where the scan stands after each.
// The transfer dates of such a log: a run in which the hub's id appears is a
// transfer, dated by its start line.
#include <string>
#include <string_view>
#include <utility>

#include "platform/text/line_reader.h"
#include "scan/log_text.h"
#include "scan/scan_context.h"
#include "scan/traffic_log.h"
#include "scan/traffic_table.h"
#include "scan/transfer_record.h"
#include "shared/configuration.h"

namespace kestral::scan {

enum class RunPlace { LookingForRun, InRun, InHubSection };

// The lines each place of a run can act on; every other line is passed over.
struct RunFilters {
    platform::LineFilter inRun;
    platform::LineFilter inHubSection;
};

// Reads the log to its end. inRun and inHubSection take the cursor on a line
// their filter let through and return the place the scan goes on in.
template <typename InRun, typename InHubSection>
void scanRuns(const ScanContext& ctx, LogCursor& log, std::string_view runStart, RunFilters filters,
              InRun&& inRun, InHubSection&& inHubSection) {
    const ColumnKeys keys = buildColumnKeys(ctx.results.columnDate, DateStyle::Slash);
    const platform::MonthDays columns = columnMonthDays(ctx.results.columnDate);
    platform::LineFilter lookingForRun =
        platform::lineFilter({{runStart, platform::TextPlace::LineStart}});
    RunPlace place = RunPlace::LookingForRun;
    auto filterFor = [&](RunPlace p) -> platform::LineFilter& {
        return p == RunPlace::LookingForRun ? lookingForRun
               : p == RunPlace::InRun       ? filters.inRun
                                            : filters.inHubSection;
    };
    while (place == RunPlace::LookingForRun ? log.nextRunStart(lookingForRun, columns)
                                            : log.nextWith(filterFor(place))) {
        switch (place) {
            case RunPlace::LookingForRun:
                if (beginsWith(log.line, runStart) && takeRunColumn(ctx, log.line, keys))
                    place = RunPlace::InRun;
                break;
            case RunPlace::InRun:
                place = inRun();
                break;
            case RunPlace::InHubSection:
                place = inHubSection();
                break;
        }
    }
}

// A tool's runs as transfers: the run's start and stop line texts, and where
// the start line holds the date (year, month and day) and the time.
struct RunDating {
    std::string_view start;
    std::string_view stop;
    std::size_t yearAt = 0;
    std::size_t monthAt = 0;
    std::size_t dayAt = 0;
    std::size_t timeAt = 0;
};

// The lines of a run that the transfer-date reader looks for: its stop line,
// and any line naming the hub.
inline platform::LineFilter runLinesFilter(const RunDating& dating, const HubEntry& hub) {
    return platform::lineFilter({{dating.stop, platform::TextPlace::LineStart}, {hub.hubId}});
}

// A line of the log as a possible run start: when it begins with the start
// text, its run is read to the stop line and recorded as the hub's transfer
// if the hub's id appears in it; any other line is passed over.
inline void recordRunStartingAt(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log,
                                platform::LineFilter& inRun, const RunDating& dating,
                                std::string_view line) {
    if (!beginsWith(line, dating.start)) return;
    // Copied first: the run's lines that follow take the line's place.
    const std::string date = pickDate(line, dating.yearAt, dating.monthAt, dating.dayAt);
    const std::string time(mid(line, dating.timeAt, 5));
    recordIfHubInRun(ctx, hub, log, inRun, dating.stop, date, time);
}

}  // namespace kestral::scan
