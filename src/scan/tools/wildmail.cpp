// WILDMail traffic: a run goes from a " Start Time" line (dated mm/dd) to a
// " Stop Time" line. The mail received from a hub is listed after its
// "@  From:" line in blocks of "#" lines opened by a "#  Conf# " heading; the
// mail sent is given on "#  Conf:" lines, which only the first WILDMail log of
// the traffic pass counts.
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

// The count of a "#" line whose conference field (at conferenceAt, conferenceLength
// wide) begins with a digit: that conference becomes the current one, and the
// seven-character count field at countAt is read when the line is long enough.
// Any other line counts 0 for the conference of an earlier line.
std::int32_t countedEntry(const ScanContext& ctx, std::string_view line, std::size_t conferenceAt,
                          std::size_t conferenceLength, std::size_t countAt) {
    std::string_view field = trimLeading(mid(line, conferenceAt, conferenceLength));
    if (field.empty() || !isDigit(field.front())) return 0;
    ctx.results.currentConference = conferenceValue(field);
    return line.size() > 53 ? roundedValue(trimLeading(mid(line, countAt, 7))) : 0;
}

// A "#" entry of an import block: conference in columns 4-8, count in 45-51.
void importEntry(const ScanContext& ctx, std::string_view line) {
    const std::int32_t count = countedEntry(ctx, line, 4, 5, 45);
    countImported(ctx, ctx.results.column, ctx.results.currentConference, count);
}

// A "#  Conf:" line: conference in columns 9-15, count in 53-59.
void exportLine(const ScanContext& ctx, std::string_view line) {
    const std::int32_t count = countedEntry(ctx, line, 9, 7, 53);
    countExported(ctx, ctx.results.column, ctx.results.currentConference, count);
}

// Every line beginning with "#" after the heading is an entry; the first
// other line ends the block and stays the current line.
SectionEnd readImportBlock(const ScanContext& ctx, LogCursor& log) {
    while (log.next()) {
        if (log.line.empty() || log.line.front() != '#') return SectionEnd::AtLine;
        importEntry(ctx, log.line);
    }
    return SectionEnd::EndOfLog;
}

}  // namespace

void scanWildmailTraffic(const ScanContext& ctx, const HubEntry& hub, LineReader& reader) {
    const bool countSent = ctx.results.firstLog.wildmail;
    LogCursor log{reader, {}};
    RunFilters filters{
        platform::lineFilter({{" Stop Time"}, {"#  Conf:"}, {"@  From:"}}),
        platform::lineFilter(
            {{" Stop Time"}, {"----------"}, {"@  From:"}, {"#  Conf# "}, {"#  Conf:"}})};
    auto inRun = [&] {
        if (contains(log.line, " Stop Time")) return RunPlace::LookingForRun;
        if (countSent && contains(log.line, "#  Conf:")) exportLine(ctx, log.line);
        if (contains(log.line, "@  From:") && contains(log.line, hub.hubId))
            return RunPlace::InHubSection;
        return RunPlace::InRun;
    };
    auto inHubSection = [&] {
        if (contains(log.line, " Stop Time") || contains(log.line, "----------"))
            return RunPlace::LookingForRun;
        if (contains(log.line, "@  From:"))
            return contains(log.line, hub.hubId) ? RunPlace::InHubSection : RunPlace::InRun;
        // The line that ends a block is only looked at as a sent-mail line.
        if (contains(log.line, "#  Conf# ") && readImportBlock(ctx, log) == SectionEnd::EndOfLog)
            return RunPlace::InHubSection;
        if (countSent && contains(log.line, "#  Conf:")) exportLine(ctx, log.line);
        return RunPlace::InHubSection;
    };
    scanRuns(ctx, log, " Start Time", std::move(filters), inRun, inHubSection);
    ctx.results.firstLog.wildmail = false;
}

// WILDMail: a run from " Start Time" to " Stop Time" in which the hub's id
// appears is a transfer dated by its start line. The version line that follows
// the first start line of the run must show a version above 4.
void scanWildmailTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    constexpr RunDating kDating{" Start Time", " Stop Time", 32, 24, 27, 14};
    auto& kept = ctx.scanState;
    std::string startLine;
    std::string_view line;
    // Both the version check and a run start need "Start Time" in the line.
    LineFilter starts = lineFilter({{"Start Time"}});
    LineFilter inRun = runLinesFilter(kDating, hub);
    platform::feedFilters(log, {&starts, &inRun});
    while (nextLogLineWith(log, starts, line)) {
        if (!kept.wildmailVersionChecked && contains(line, "Start Time")) {
            startLine.assign(line);
            std::string_view version;
            if (!nextLogLine(log, version)) return;
            if (!contains(version, "Version") || !(numberValue(from(version, 13)) > 4))
                stopWithMessage("OBSOLETE WILDMail version, not supported.");
            kept.wildmailVersionChecked = true;
            line = startLine;
        }
        recordRunStartingAt(ctx, hub, log, inRun, kDating, line);
    }
}

// The version is checked once a run, by whichever hub's log comes first.
void takeWildmailState(ScanState& into, const ScanState& from) {
    into.wildmailVersionChecked = from.wildmailVersionChecked;
}

// A later hub most likely finds the version checked by an earlier one.
void assumeWildmailState(ScanState& state) {
    state.wildmailVersionChecked = true;
}

bool wildmailStateHolds(const ScanState& run) {
    return run.wildmailVersionChecked;
}

}  // namespace kestral::scan
