#pragma once
// The skeleton of a traffic scan whose log is a series of runs, each from a
// start line dated mm/dd to a stop line, and in which a line naming the hub
// opens the hub's own section of the run (GOMail, WILDMail). The skeleton
// finds the runs of the four columns; the tool's two steps read the lines of
// a run and of the hub's section and say where the scan stands after each.
#include <string_view>
#include <utility>

#include "platform/text/line_reader.h"
#include "scan/log_text.h"
#include "scan/scan_context.h"
#include "scan/traffic_log.h"
#include "scan/traffic_table.h"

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
    platform::LineFilter lookingForRun =
        platform::lineFilter({{runStart, platform::TextPlace::LineStart}});
    RunPlace place = RunPlace::LookingForRun;
    auto filterFor = [&](RunPlace p) -> platform::LineFilter& {
        return p == RunPlace::LookingForRun ? lookingForRun
               : p == RunPlace::InRun       ? filters.inRun
                                            : filters.inHubSection;
    };
    while (log.nextWith(filterFor(place))) {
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

}  // namespace kestral::scan
