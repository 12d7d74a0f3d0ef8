#include "scan/platinum_traffic.h"

#include <string>
#include <string_view>

#include "scan/log_text.h"
#include "scan/traffic_log.h"
#include "scan/traffic_table.h"
#include "shared/number_value.h"

namespace kestral::scan {

namespace {

constexpr std::string_view kBullet = "\xFE (";

enum class Layout { Older, Newer };

struct PlatinumScan {
    RunContext& ctx;
    platform::LineReader& log;
    Layout layout;
    std::string_view line;
    std::string entry;  // a scanner entry line while the line after it is examined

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

    bool isHeader() const { return beginsWith(line, "------"); }

    // One received message per line; ends at the line that closes the section,
    // which stays the current line.
    void tosserSection() {
        while (next()) {
            if (layout == Layout::Older) {
                const std::size_t p = positionOf(line, kBullet);
                if (p > 8) countReceived(mid(line, p + 3, 5));
            } else if (mid(line, 9, 8) == " + Conf#") {
                countReceived(mid(line, 18, 5));
            }
            if (isHeader() || contains(line, "TOSSER STATISTICS") || contains(line, "END TOSSER"))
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
        bool haveLine = next();
        while (haveLine) {
            if (layout == Layout::Older) {
                std::size_t p = positionOf(line, kBullet);
                if (p == 0) p = positionOf(line, "! (");
                if (p > 8) {
                    // The entry line names the conference, the line after it the
                    // count; the entry line is kept, since reading on reuses the buffer.
                    entry.assign(line);
                    if (!next()) return;
                    if (positionOf(line, "->") <= 8) continue;  // examined as an entry line itself
                    const std::size_t q = positionOf(line, "# of msgs:");
                    std::int32_t count = 0;
                    if (line.size() > q + 9) count = roundedValue(from(line, q + 10));
                    line = entry;
                    ctx.results.currentConference = conferenceValue(mid(line, p + 3, 5));
                    if (count > 0)
                        countExported(ctx, ctx.results.column, ctx.results.currentConference,
                                      count);
                }
            } else {
                const std::size_t p = positionOf(line, "- (");
                if (p > 8) ctx.results.currentConference = conferenceValue(mid(line, p + 3, 5));
                if (mid(line, 9, 3) == " > ") {
                    const std::size_t q = positionOf(line, "msgs:");
                    std::int32_t count = 0;
                    if (q > 40) count = roundedValue(mid(line, q + 5, 6));
                    if (count > 0)
                        countExported(ctx, ctx.results.column, ctx.results.currentConference,
                                      count);
                }
            }
            if (closesScanner()) return;
            haveLine = next();
        }
    }

    bool closesScanner() const {
        return isHeader() || beginsWith(line, "SCANNER STATISTICS") ||
               beginsWith(line, "END SCANNER");
    }

    void run() {
        const ColumnKeys keys = buildColumnKeys(ctx, DateStyle::Slash);
        // Between runs only a header matters; after one, only a section start.
        platform::LineFilter headers =
            platform::lineFilter({{"------", platform::TextPlace::LineStart}});
        platform::LineFilter sections = platform::lineFilter({{"BEGIN SCANNER"}, {"BEGIN TOSSER"}});
        bool haveLine = nextWith(headers);
        while (haveLine) {
            if (!isHeader()) {
                haveLine = nextWith(headers);
                continue;
            }
            const int column = matchColumn(line, keys);
            if (column == 0) {
                haveLine = nextWith(headers);
                continue;
            }
            ctx.results.column = column;
            // Lines up to the first section are passed over, headers of other
            // dates included: a run without sections lends its column onwards.
            for (;;) {
                if (!nextWith(sections)) return;
                if (ctx.results.firstLog.platinumXpress && contains(line, "BEGIN SCANNER")) {
                    scannerSection();
                    break;
                }
                if (contains(line, "BEGIN TOSSER")) {
                    tosserSection();
                    break;
                }
            }
            // The line that closed the section is tested as a header.
            haveLine = true;
        }
    }
};

}  // namespace

void countPlatinumTraffic(RunContext& ctx, platform::LineReader& log) {
    PlatinumScan scan{
        ctx, log, ctx.scanState.platinumNewFormat ? Layout::Newer : Layout::Older, {}, {}};
    scan.run();
    ctx.results.firstLog.platinumXpress = false;
}

void scanPlatinumTraffic(RunContext& ctx) {
    HubLog log(ctx);
    countPlatinumTraffic(ctx, log.reader);
}

}  // namespace kestral::scan
