// GOMail traffic: a run goes from a "Started" line (dated mm/dd) to a
// "Finished" line. The mail received from a hub follows its "From -" line as
// "CONF " lines with a "Toss :" count, up to a "Creating" line; the mail sent
// follows a "Scanned" line as "CONF " lines with a "Fwrd :" count, which only
// the first GOMail log of the traffic pass counts.
#include "scan/log_text.h"
#include "scan/traffic_log.h"
#include "scan/traffic_scanners.h"
#include "scan/traffic_table.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::scan {

using platform::LineFilter;
using platform::LineReader;
using platform::TextPlace;

namespace {

enum class Place { LookingForRun, InRun, InHubSection };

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
    const ColumnKeys keys = buildColumnKeys(ctx.results.columnDate, DateStyle::Slash);
    const bool countSent = ctx.results.firstLog.gomail;
    Place place = Place::LookingForRun;
    LogCursor log{reader, {}};
    // The lines each place can act on; every other line is passed over.
    LineFilter lookingForRun = platform::lineFilter({{"Started", TextPlace::LineStart}});
    LineFilter inRun = platform::lineFilter({{"Scanned"}, {"Finished"}, {"From -"}});
    LineFilter inHubSection =
        platform::lineFilter({{"Finished"}, {"Creating"}, {"CONF "}, {"Scanned"}});
    auto filterFor = [&](Place p) -> LineFilter& {
        return p == Place::LookingForRun ? lookingForRun : p == Place::InRun ? inRun : inHubSection;
    };
    // A section read to the end of the log leaves no line for the loop to read.
    while (log.nextWith(filterFor(place))) {
        switch (place) {
            case Place::LookingForRun:
                if (beginsWith(log.line, "Started") && takeRunColumn(ctx, log.line, keys))
                    place = Place::InRun;
                break;
            case Place::InRun:
                // The line that ends a sent-mail section goes on through the run's tests.
                if (countSent && contains(log.line, "Scanned") &&
                    readSentSection(ctx, log) == SectionEnd::EndOfLog)
                    break;
                if (contains(log.line, "Finished")) {
                    place = Place::LookingForRun;
                    break;
                }
                if (contains(log.line, "From -") && contains(log.line, hub.hubId))
                    place = Place::InHubSection;
                break;
            case Place::InHubSection:
                if (contains(log.line, "Finished")) {
                    place = Place::LookingForRun;
                    break;
                }
                if (contains(log.line, "Creating")) {
                    place = Place::InRun;
                    break;
                }
                if (contains(log.line, "CONF ")) conferenceLine(ctx, log.line, Direction::Received);
                // Here the line that ends a sent-mail section is not looked at again.
                if (countSent && contains(log.line, "Scanned")) readSentSection(ctx, log);
                break;
        }
    }
    ctx.results.firstLog.gomail = false;
}

}  // namespace kestral::scan
