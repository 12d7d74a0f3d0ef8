#include "scan/tools/tool_readers.h"

#include <string_view>

#include "scan/log_text.h"
#include "scan/traffic_log.h"
#include "scan/traffic_table.h"
#include "scan/transfer_record.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::scan {

using platform::TextCase;

namespace {

struct WcgateScan {
    const ScanContext& ctx;
    LogCursor log;

    bool closesSection() const {
        return contains(log.line, " Ending") || contains(log.line, " starting");
    }

    // Up to the run's closing line or the next run's start line, which stays the
    // current line.
    void importSection() {
        const int column = ctx.results.column;
        while (log.next()) {
            if (contains(log.line, "> Sent auto response")) {
                countAutoResponse(ctx, column);
            } else if (contains(log.line, "> Exporting message to: ")) {
                countForwarded(ctx, column);
            } else if (const std::size_t p = positionOf(log.line, "- Imported"); p > 0) {
                // A line without " into" names no conference and counts nothing.
                const std::size_t into = positionOf(log.line, " into");
                if (into == 0) continue;
                const std::int32_t count = roundedValue(trimLeading(mid(log.line, p + 10, 6)));
                ctx.results.currentConference =
                    conferenceValue(trimLeading(mid(log.line, into + 5, 6)));
                countImported(ctx, column, ctx.results.currentConference, count);
            } else if (closesSection()) {
                return;
            }
        }
    }

    void exportSection() {
        const int column = ctx.results.column;
        while (log.next()) {
            if (const std::size_t p = positionOf(log.line, "- Exported"); p > 0) {
                // A line without "ference" names no conference and counts nothing.
                const std::size_t r = positionOf(log.line, "ference");
                if (r == 0) continue;
                const std::int32_t count = roundedValue(trimLeading(mid(log.line, p + 11, 6)));
                ctx.results.currentConference =
                    conferenceValue(trimLeading(mid(log.line, r + 8, 6)));
                countExported(ctx, column, ctx.results.currentConference, count);
            } else if (closesSection()) {
                return;
            }
        }
    }

    void run() {
        const ColumnKeys keys = buildColumnKeys(ctx.results.columnDate, DateStyle::Slash);
        const platform::MonthDays columns = columnMonthDays(ctx.results.columnDate);
        // Between runs only a start line matters.
        platform::LineFilter starts = platform::lineFilter({{" starting"}});
        bool haveLine = log.nextRunStart(starts, columns);
        while (haveLine) {
            // The run start test; a section may stop at the start line of the
            // next run, which is then tested the same way.
            if (!contains(log.line, " starting") || !takeRunColumn(ctx, log.line, keys)) {
                haveLine = log.nextRunStart(starts, columns);
                continue;
            }
            bool sectionRead = false;
            if (contains(log.line, "IMPORT)")) {
                importSection();
                sectionRead = true;
            }
            // An export run straight after an import run counts in the import run's column.
            if (contains(log.line, "EXPORT)")) {
                exportSection();
                sectionRead = true;
            }
            // Only the next run's start line, where a section stopped, is tested
            // again. The run's closing line is passed, and so is a dated start
            // line naming neither kind of run: it opened nothing.
            const bool closed =
                contains(log.line, "wcGATE Ending") || contains(log.line, "wcECHO Ending");
            if (sectionRead && !closed && contains(log.line, " starting")) continue;
            haveLine = log.nextRunStart(starts, columns);
        }
    }
};

}  // namespace

void scanWcgateTraffic(const ScanContext& ctx, const HubEntry& /*hub*/, platform::LineReader& log) {
    WcgateScan scan{ctx, {log, {}}};
    scan.run();
}

// wcGATE and wcECHO: every banner line of a version 4 run is a transfer; the
// date and time follow "IMPORT)" when the run imported.
void scanWcgateTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    auto& kept = ctx.scanState;
    std::string upper;
    std::string_view line;
    // The banner test is made on the upper-cased line: a search ignoring case
    // finds the same lines without copying any.
    LineFilter banners =
        lineFilter({{"WCGATE V4", TextPlace::Anywhere, TextCase::IgnoreAsciiCase},
                    {"WCECHO V4", TextPlace::Anywhere, TextCase::IgnoreAsciiCase}});
    platform::feedFilters(log, {&banners});
    while (nextLogLineWith(log, banners, line)) {
        upper.assign(line);
        for (char& c : upper) c = upperAscii(c);
        if (!contains(upper, "WCGATE V4") && !contains(upper, "WCECHO V4")) continue;
        std::size_t import = positionOf(upper, "IMPORT)");
        std::string_view work = import > 0 ? from(upper, import + 7) : std::string_view{};
        std::size_t slash = positionOf(work, '/');
        if (slash > 2) kept.wcgateDate.assign(mid(work, slash - 2, 8));
        std::size_t colon = positionOf(work, ':');
        if (colon > 12)
            kept.wcgateTime = normaliseClock(mid(work, colon - 2, 8), ClockStyle::TwentyFourHour);
        recordTransfer(ctx, hub, pickDate(kept.wcgateDate, 7, 1, 4), kept.wcgateTime);
    }
}

}  // namespace kestral::scan
