#include "scan/tools/tool_readers.h"

#include <string>
#include <string_view>

#include "scan/log_text.h"
#include "scan/traffic_log.h"
#include "scan/traffic_table.h"
#include "scan/transfer_record.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::scan {

namespace {

constexpr std::string_view kBullet = "\xFE (";

enum class Layout { Older, Newer };

struct PlatinumScan {
    const ScanContext& ctx;
    LogCursor log;
    Layout layout;
    std::string entry;  // a scanner entry line while the line after it is examined

    bool isHeader() const { return beginsWith(log.line, "------"); }

    // One received message per line; ends at the line that closes the section,
    // which stays the current line.
    void tosserSection() {
        while (log.next()) {
            if (layout == Layout::Older) {
                const std::size_t p = positionOf(log.line, kBullet);
                if (p > 8) countReceived(mid(log.line, p + 3, 5));
            } else if (positionOf(log.line, " + Conf#") == 9) {
                countReceived(mid(log.line, 18, 5));
            }
            if (isHeader() || contains(log.line, "TOSSER STATISTICS") ||
                contains(log.line, "END TOSSER"))
                return;
        }
    }

    void countReceived(std::string_view conferenceText) {
        ctx.results.currentConference = conferenceValue(conferenceText);
        countImported(ctx, ctx.results.column, ctx.results.currentConference, 1);
    }

    // Sent-message counts per conference; ends at the line that closes the
    // section, which stays the current line.
    void scannerSection() {
        bool haveLine = log.next();
        while (haveLine) {
            if (layout == Layout::Older) {
                std::size_t p = positionOf(log.line, kBullet);
                if (p == 0) p = positionOf(log.line, "! (");
                if (p > 8) {
                    // The entry line names the conference, the line after it the
                    // count; the entry line is kept, since reading on reuses the buffer.
                    entry.assign(log.line);
                    if (!log.next()) return;
                    if (positionOf(log.line, "->") <= 8)
                        continue;  // examined as an entry line itself
                    const std::size_t q = positionOf(log.line, "# of msgs:");
                    std::int32_t count = 0;
                    if (log.line.size() > q + 9) count = roundedValue(from(log.line, q + 10));
                    log.line = entry;
                    ctx.results.currentConference = conferenceValue(mid(log.line, p + 3, 5));
                    if (count > 0)
                        countExported(ctx, ctx.results.column, ctx.results.currentConference,
                                      count);
                }
            } else {
                const std::size_t p = positionOf(log.line, "- (");
                if (p > 8) ctx.results.currentConference = conferenceValue(mid(log.line, p + 3, 5));
                if (positionOf(log.line, " > ") == 9) {
                    const std::size_t q = positionOf(log.line, "msgs:");
                    std::int32_t count = 0;
                    if (q > 40) count = roundedValue(mid(log.line, q + 5, 6));
                    if (count > 0)
                        countExported(ctx, ctx.results.column, ctx.results.currentConference,
                                      count);
                }
            }
            if (closesScanner()) return;
            haveLine = log.next();
        }
    }

    bool closesScanner() const {
        return isHeader() || beginsWith(log.line, "SCANNER STATISTICS") ||
               beginsWith(log.line, "END SCANNER");
    }

    void run() {
        const ColumnKeys keys = buildColumnKeys(ctx.results.columnDate, DateStyle::Slash);
        const platform::MonthDays columns = columnMonthDays(ctx.results.columnDate);
        // Between runs only a header matters; after one, only a section start.
        platform::LineFilter headers =
            platform::lineFilter({{"------", platform::TextPlace::LineStart}});
        platform::LineFilter sections = platform::lineFilter({{"BEGIN SCANNER"}, {"BEGIN TOSSER"}});
        bool haveLine = log.nextRunStart(headers, columns);
        while (haveLine) {
            if (!isHeader() || !takeRunColumn(ctx, log.line, keys)) {
                haveLine = log.nextRunStart(headers, columns);
                continue;
            }
            // Lines up to the first section are passed over, headers of other
            // dates included: a run without sections lends its column onwards.
            for (;;) {
                if (!log.nextWith(sections)) return;
                if (ctx.results.firstLog.platinum && contains(log.line, "BEGIN SCANNER")) {
                    scannerSection();
                    break;
                }
                if (contains(log.line, "BEGIN TOSSER")) {
                    tosserSection();
                    break;
                }
            }
            // The line that closed the section is the next one tested as a header.
        }
    }
};

}  // namespace

void scanPlatinumTraffic(const ScanContext& ctx, const HubEntry& /*hub*/,
                         platform::LineReader& log) {
    PlatinumScan scan{
        ctx, {log, {}}, ctx.scanState.platinumNewFormat ? Layout::Newer : Layout::Older, {}};
    scan.run();
    ctx.results.firstLog.platinum = false;
}

// Platinum Xpress: a wide "----" header carrying the date after its first
// blank, followed by the tosser's "BEGIN TOSSER" line, which also names the
// program's version the first time it is seen.
void scanPlatinumTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    auto& kept = ctx.scanState;
    std::string dateText;
    std::string_view line;
    LineFilter headers = lineFilter({{"----", TextPlace::LineStart}});
    platform::feedFilters(log, {&headers});
    while (nextLogLineWith(log, headers, line)) {
        if (!beginsWith(line, "----")) continue;
        std::size_t blank = positionOf(line, ' ');
        if (blank <= 68) continue;
        std::size_t slash = positionOf(line, '/');
        if (slash <= blank) continue;
        dateText.assign(trimLeading(from(line, blank)));
        if (!nextLogLine(log, line)) return;
        if (!contains(line, "BEGIN TOSSER")) continue;
        if (kept.platinumVersionText.empty()) {
            std::size_t v = positionOf(line, "r v");
            if (v > 0) {
                kept.platinumVersionText.assign(from(line, v + 3));
                if (numberValue(kept.platinumVersionText) > 1.2) kept.platinumNewFormat = true;
            }
        }
        recordTransfer(ctx, hub, pickDate(dateText, 7, 1, 4), mid(line, 1, 5));
    }
}

// The version text is taken from the first tosser line of the run, and with
// it the layout the traffic scan reads: state that already holds one keeps it.
void takePlatinumState(ScanState& into, const ScanState& from) {
    if (!into.platinumVersionText.empty()) return;
    into.platinumVersionText = from.platinumVersionText;
    into.platinumNewFormat = from.platinumNewFormat;
}

// The transfer dates do not depend on the version text: a scan ahead starts
// without one, as the run does, and sets it from the log's first tosser line
// (or not at all); takePlatinumState keeps the earlier hubs' text when they
// found one, as the scan in turn would have.
void assumePlatinumState(ScanState& /*state*/) {}

bool platinumStateHolds(const ScanState& /*run*/) {
    return true;
}

}  // namespace kestral::scan
