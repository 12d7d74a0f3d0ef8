// TNET traffic: each run of a hub starts with a "TNET started" line carrying
// its date (mm-dd) and may go on with an import section, an export section, or
// an import section directly followed by an export section. Count lines read
// "<count> ... into <x><conference>" or "<count> ... from <x><conference>",
// where the conference is a number or a letter (A is 0).
#include "scan/tools/tool_readers.h"

#include "scan/log_text.h"
#include "scan/traffic_log.h"
#include "scan/traffic_table.h"
#include "scan/transfer_record.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::scan {

bool tnetHubNameIs(std::string_view line, std::string_view hubId) {
    if (hubId.size() < 2 || hubId.front() != ' ' || hubId.back() != ' ') return false;
    std::string_view name = trimBlanks(from(line, 11));
    std::string_view id = hubId.substr(1, hubId.size() - 2);
    if (name.size() != id.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (upperAscii(name[i]) != id[i]) return false;
    return true;
}

namespace {

enum class Direction { Import, Export };

// Reads the count lines of a section up to the line that ends it, which
// stays the current line.
SectionEnd readSection(const ScanContext& ctx, LogCursor& log, Direction direction) {
    const std::string_view word = direction == Direction::Import ? "IMPORT" : "EXPORT";
    const std::string_view marker = direction == Direction::Import ? "into " : "from ";
    while (log.next()) {
        if (beginsWith(log.line, word) || beginsWith(log.line, "TNET Version"))
            return SectionEnd::AtLine;
        std::size_t at = positionOf(log.line, marker);
        if (at == 0) continue;
        // One character after the marker is skipped; an empty field, or one
        // that begins below "0", ends the section.
        std::string_view field = from(log.line, at + marker.size() + 1);
        if (field.empty()) return SectionEnd::AtLine;
        auto c = static_cast<unsigned char>(field.front());
        if (c < '0') return SectionEnd::AtLine;
        int conference = (c >= 'A' && c <= 'Z') ? c - 'A' : conferenceValue(field);
        std::int32_t count = roundedValue(log.line);
        ctx.results.currentConference = static_cast<std::int16_t>(conference);
        if (direction == Direction::Import)
            countImported(ctx, ctx.results.column, conference, count);
        else
            countExported(ctx, ctx.results.column, conference, count);
    }
    return SectionEnd::EndOfLog;
}

}  // namespace

void scanTnetTraffic(const ScanContext& ctx, const HubEntry& hub, LineReader& reader) {
    const ColumnKeys keys = buildColumnKeys(ctx.results.columnDate, DateStyle::Dash);
    const platform::MonthDays columns = columnMonthDays(ctx.results.columnDate);
    bool inHub = false;  // the latest "Hub name:" line names this hub
    LogCursor log{reader, {}};
    // Between runs only a hub's name and a run's start matter.
    LineFilter starts = platform::lineFilter(
        {{"Hub name:", TextPlace::LineStart}, {"TNET started", TextPlace::LineStart}});
    while (log.nextRunStart(starts, columns, inHub)) {
        if (beginsWith(log.line, "Hub name:")) inHub = tnetHubNameIs(log.line, hub.hubId);
        if (!inHub) continue;
        if (!beginsWith(log.line, "TNET started") || !takeRunColumn(ctx, log.line, keys)) continue;
        if (!log.next()) return;
        if (beginsWith(log.line, "IMPORT started") &&
            readSection(ctx, log, Direction::Import) == SectionEnd::EndOfLog)
            return;
        if (beginsWith(log.line, "EXPORT started") &&
            readSection(ctx, log, Direction::Export) == SectionEnd::EndOfLog)
            return;
    }
}

// TNET: a run of the hub (after its "Hub name:" line) whose import completed
// is followed by a line "... completed on yy-mm-dd at hh:mmpm".
void scanTnetTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    auto& kept = ctx.scanState;
    bool inHub = false;  // the latest "Hub name:" line names this hub
    std::string_view line;
    // Only these lines change the name or can be a transfer. The runs' start
    // lines, which this scan passes over, are given too: found in the same
    // sweep, they need no sweep of their own for the log's index.
    LineFilter candidates = lineFilter({{"Hub name:", TextPlace::LineStart},
                                        {"IMPORT completed succ"},
                                        {"TNET started", TextPlace::LineStart}});
    platform::feedFilters(log, {&candidates});
    while (nextLogLineWith(log, candidates, line)) {
        if (beginsWith(line, "Hub name:")) inHub = tnetHubNameIs(line, hub.hubId);
        if (!inHub) continue;
        if (!contains(line, "IMPORT completed succ")) continue;
        if (!nextLogLine(log, line)) return;
        if (!contains(line, "ted on")) continue;
        std::size_t dash = positionOf(line, '-');
        if (dash > 3) kept.tnetDate.assign(mid(line, dash - 2, 8));
        std::size_t colon = positionOf(line, ':');
        if (colon > 3)
            kept.tnetTime = normaliseClock(mid(line, colon - 2, 7), ClockStyle::TwelveHour);
        recordTransfer(ctx, hub, pickDate(kept.tnetDate, 1, 4, 7), kept.tnetTime);
    }
}

}  // namespace kestral::scan
