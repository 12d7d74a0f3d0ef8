// GOMail traffic: a run goes from a "Started" line (dated mm/dd) to a
// "Finished" line. The mail received from a hub follows its "From -" line as
// "CONF " lines with a "Toss :" count, up to a "Creating" line; the mail sent
// follows a "Scanned" line as "CONF " lines with a "Fwrd :" count, which only
// the first GOMail log of the traffic pass counts.
#include "scan/tools/tool_readers.h"

#include <utility>

#include "scan/log_text.h"
#include "scan/run_sections.h"
#include "scan/traffic_log.h"
#include "scan/traffic_table.h"
#include "scan/transfer_record.h"
#include "shared/number_value.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::scan {

namespace {

enum class Direction { Received, Sent };

// A "CONF <n>: ... <marker> <count>" line. The conference is the number
// before the first ":" of the text after "CONF"; without one, the conference
// of an earlier line stands. A line without its count marker counts nothing.
void conferenceLine(const ScanContext& ctx, std::string_view line, Direction direction) {
    if (!beginsWith(line, "CONF ")) return;
    const std::string_view marker = direction == Direction::Received ? "Toss :" : "Fwrd :";
    std::size_t at = positionOf(line, marker);
    if (at == 0) return;
    std::string_view text = trimLeading(from(line, 5));
    std::size_t colon = positionOf(text, ':');
    if (colon > 1) ctx.results.currentConference = conferenceValue(mid(text, 1, colon - 1));
    std::int32_t count = roundedValue(trimLeading(from(line, at + marker.size())));
    if (direction == Direction::Received)
        countImported(ctx, ctx.results.column, ctx.results.currentConference, count);
    else
        countExported(ctx, ctx.results.column, ctx.results.currentConference, count);
}

// The sent-mail lines after "Scanned", up to the line that ends them, which
// stays the current line.
SectionEnd readSentSection(const ScanContext& ctx, LogCursor& log) {
    while (log.next()) {
        if (contains(log.line, "Finished") || contains(log.line, "Creating") ||
            contains(log.line, "Processing Inb"))
            return SectionEnd::AtLine;
        conferenceLine(ctx, log.line, Direction::Sent);
    }
    return SectionEnd::EndOfLog;
}

}  // namespace

void scanGomailTraffic(const ScanContext& ctx, const HubEntry& hub, LineReader& reader) {
    const bool countSent = ctx.results.firstLog.gomail;
    LogCursor log{reader, {}};
    RunFilters filters{platform::lineFilter({{"Scanned"}, {"Finished"}, {"From -"}}),
                       platform::lineFilter({{"Finished"}, {"Creating"}, {"CONF "}, {"Scanned"}})};
    // A section read to the end of the log leaves no line for the loop to read.
    auto inRun = [&] {
        // The line that ends a sent-mail section goes on through the run's tests.
        if (countSent && contains(log.line, "Scanned") &&
            readSentSection(ctx, log) == SectionEnd::EndOfLog)
            return RunPlace::InRun;
        if (contains(log.line, "Finished")) return RunPlace::LookingForRun;
        if (contains(log.line, "From -") && contains(log.line, hub.hubId))
            return RunPlace::InHubSection;
        return RunPlace::InRun;
    };
    auto inHubSection = [&] {
        if (contains(log.line, "Finished")) return RunPlace::LookingForRun;
        if (contains(log.line, "Creating")) return RunPlace::InRun;
        if (contains(log.line, "CONF ")) conferenceLine(ctx, log.line, Direction::Received);
        // Here the line that ends a sent-mail section is not looked at again.
        if (countSent && contains(log.line, "Scanned")) readSentSection(ctx, log);
        return RunPlace::InHubSection;
    };
    scanRuns(ctx, log, "Started", std::move(filters), inRun, inHubSection);
    ctx.results.firstLog.gomail = false;
}

// GOMail: a run from "Started" to "Finished" in which the hub's id appears is a
// transfer dated by its start line. The first banner naming GOMail must be of
// a 92- release.
void scanGomailTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    constexpr RunDating kDating{"Started", "Finished", 15, 9, 12, 21};
    auto& kept = ctx.scanState;
    std::string_view line;
    // Until the version is checked a banner matters too.
    LineFilter uncheckedStarts = lineFilter({{"GOMail"}, {kDating.start, TextPlace::LineStart}});
    LineFilter starts = lineFilter({{kDating.start, TextPlace::LineStart}});
    LineFilter inRun = runLinesFilter(kDating, hub);
    platform::feedFilters(log, {&uncheckedStarts, &starts, &inRun});
    while (nextLogLineWith(log, kept.gomailVersionChecked ? starts : uncheckedStarts, line)) {
        if (!kept.gomailVersionChecked && contains(line, "GOMail")) {
            if (!contains(line, "92-")) stopWithMessage("OBSOLETE GOMail version, not supported.");
            kept.gomailVersionChecked = true;
        }
        recordRunStartingAt(ctx, hub, log, inRun, kDating, line);
    }
}

// The banner is checked once a run, by whichever hub's log comes first.
void takeGomailState(ScanState& into, const ScanState& from) {
    into.gomailVersionChecked = from.gomailVersionChecked;
}

// A later hub most likely finds the banner checked by an earlier one.
void assumeGomailState(ScanState& state) {
    state.gomailVersionChecked = true;
}

bool gomailStateHolds(const ScanState& run) {
    return run.gomailVersionChecked;
}

}  // namespace kestral::scan
