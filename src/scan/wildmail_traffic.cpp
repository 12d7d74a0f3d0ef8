// WILDMail traffic: a run goes from a " Start Time" line (dated mm/dd) to a
// " Stop Time" line. The mail received from a hub is listed after its
// "@  From:" line in blocks of "#" lines opened by a "#  Conf# " heading; the
// mail sent is given on "#  Conf:" lines, which only the first WILDMail log of
// the traffic pass counts.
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
    const ColumnKeys keys = buildColumnKeys(ctx.results.columnDate, DateStyle::Slash);
    const bool countSent = ctx.results.firstLog.wildmail;
    Place place = Place::LookingForRun;
    LogCursor log{reader, {}};
    // The lines each place can act on; every other line is passed over.
    LineFilter lookingForRun = platform::lineFilter({{" Start Time", TextPlace::LineStart}});
    LineFilter inRun = platform::lineFilter({{" Stop Time"}, {"#  Conf:"}, {"@  From:"}});
    LineFilter inHubSection = platform::lineFilter(
        {{" Stop Time"}, {"----------"}, {"@  From:"}, {"#  Conf# "}, {"#  Conf:"}});
    auto filterFor = [&](Place p) -> LineFilter& {
        return p == Place::LookingForRun ? lookingForRun : p == Place::InRun ? inRun : inHubSection;
    };
    while (log.nextWith(filterFor(place))) {
        switch (place) {
            case Place::LookingForRun:
                if (beginsWith(log.line, " Start Time") && takeRunColumn(ctx, log.line, keys))
                    place = Place::InRun;
                break;
            case Place::InRun:
                if (contains(log.line, " Stop Time")) {
                    place = Place::LookingForRun;
                    break;
                }
                if (countSent && contains(log.line, "#  Conf:")) exportLine(ctx, log.line);
                if (contains(log.line, "@  From:") && contains(log.line, hub.hubId))
                    place = Place::InHubSection;
                break;
            case Place::InHubSection:
                if (contains(log.line, " Stop Time") || contains(log.line, "----------")) {
                    place = Place::LookingForRun;
                    break;
                }
                if (contains(log.line, "@  From:")) {
                    if (!contains(log.line, hub.hubId)) place = Place::InRun;
                    break;
                }
                // The line that ends a block is only looked at as a sent-mail line.
                if (contains(log.line, "#  Conf# ") &&
                    readImportBlock(ctx, log) == SectionEnd::EndOfLog)
                    break;
                if (countSent && contains(log.line, "#  Conf:")) exportLine(ctx, log.line);
                break;
        }
    }
    ctx.results.firstLog.wildmail = false;
}

}  // namespace kestral::scan
