#include "scan/wcgate_traffic.h"

#include <string_view>

#include "scan/log_text.h"
#include "scan/traffic_log.h"
#include "scan/traffic_table.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::scan {

namespace {

struct WcGateScan {
    RunContext& ctx;
    platform::LineReader& log;
    std::string_view line;

    // The next line, or an empty current line at the end of the file.
    bool next() {
        if (nextLogLine(log, line)) return true;
        line = {};
        return false;
    }

    // The same, passing over the lines that hold none of the filter's texts.
    bool nextWith(platform::LineFilter& filter) {
        if (nextLogLineWith(log, filter, line)) return true;
        line = {};
        return false;
    }

    bool closesSection() const { return contains(line, " Ending") || contains(line, " starting"); }

    // Up to the run's closing line or the next run's start line, which stays the
    // current line.
    void importSection() {
        const int column = ctx.results.column;
        while (next()) {
            if (contains(line, "> Sent auto response")) {
                countAutoResponse(ctx, column);
            } else if (contains(line, "> Exporting message to: ")) {
                countForwarded(ctx, column);
            } else if (const std::size_t p = positionOf(line, "- Imported"); p > 0) {
                // A line without " into" names no conference and counts nothing.
                const std::size_t into = positionOf(line, " into");
                if (into == 0) continue;
                const std::int32_t count = roundedValue(trimLeading(mid(line, p + 10, 6)));
                ctx.results.currentConference =
                    conferenceValue(trimLeading(mid(line, into + 5, 6)));
                countImported(ctx, column, ctx.results.currentConference, count);
            } else if (closesSection()) {
                return;
            }
        }
    }

    void exportSection() {
        const int column = ctx.results.column;
        while (next()) {
            if (const std::size_t p = positionOf(line, "- Exported"); p > 0) {
                // A line without "ference" names no conference and counts nothing.
                const std::size_t r = positionOf(line, "ference");
                if (r == 0) continue;
                const std::int32_t count = roundedValue(trimLeading(mid(line, p + 11, 6)));
                ctx.results.currentConference = conferenceValue(trimLeading(mid(line, r + 8, 6)));
                countExported(ctx, column, ctx.results.currentConference, count);
            } else if (closesSection()) {
                return;
            }
        }
    }

    void run() {
        const ColumnKeys keys = buildColumnKeys(ctx, DateStyle::Slash);
        // Between runs only a start line matters.
        platform::LineFilter starts = platform::lineFilter({{" starting"}});
        bool haveLine = nextWith(starts);
        while (haveLine) {
            if (!contains(line, " starting")) {
                haveLine = nextWith(starts);
                continue;
            }
            // The run start test; a section may stop at the start line of the
            // next run, which is then tested the same way.
            const int column = matchColumn(line, keys);
            if (column == 0) {
                haveLine = nextWith(starts);
                continue;
            }
            ctx.results.column = column;
            bool sectionRead = false;
            if (contains(line, "IMPORT)")) {
                importSection();
                sectionRead = true;
            }
            // An export run straight after an import run counts in the import run's column.
            if (contains(line, "EXPORT)")) {
                exportSection();
                sectionRead = true;
            }
            if (contains(line, "wcGATE Ending") || contains(line, "wcECHO Ending")) {
                haveLine = nextWith(starts);
            } else if (sectionRead && contains(line, " starting")) {
                continue;
            } else {
                // Also a dated start line naming neither kind of run: it opened
                // nothing, so it is not tested again.
                haveLine = nextWith(starts);
            }
        }
    }
};

}  // namespace

void countWcGateTraffic(RunContext& ctx, platform::LineReader& log) {
    WcGateScan scan{ctx, log, {}};
    scan.run();
}

void scanWcGateTraffic(RunContext& ctx) {
    HubLog log(ctx);
    countWcGateTraffic(ctx, log.reader);
}

}  // namespace kestral::scan
