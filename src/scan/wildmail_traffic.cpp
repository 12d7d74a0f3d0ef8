// WILDMail traffic: a run goes from a " Start Time" line (dated mm/dd) to a
// " Stop Time" line. The mail received from a hub is listed after its
// "@  From:" line in blocks of "#" lines opened by a "#  Conf# " heading; the
// mail sent is given on "#  Conf:" lines, which only the first WILDMail log of
// the traffic pass counts.
#include "scan/current_hub.h"
#include "scan/log_text.h"
#include "scan/traffic_log.h"
#include "scan/traffic_scans.h"
#include "scan/traffic_table.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::scan {

using platform::LineFilter;
using platform::LineReader;
using platform::TextPlace;

namespace {

enum class Place { LookingForRun, InRun, InHubSection };

enum class BlockEnd { AtLine, EndOfLog };

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A "#" entry of an import block: conference in columns 4-8, count in 45-51.
void importEntry(RunContext& ctx, std::string_view line) {
    std::int32_t count = 0;
    std::string_view field = trimLeading(mid(line, 4, 5));
    if (!field.empty() && isDigit(field.front())) {
        ctx.results.currentConference = conferenceValue(field);
        if (line.size() > 53) count = roundedValue(trimLeading(mid(line, 45, 7)));
    }
    countImported(ctx, ctx.results.column, ctx.results.currentConference, count);
}

// A "#  Conf:" line: conference in columns 9-15, count in 53-59.
void exportLine(RunContext& ctx, std::string_view line) {
    std::int32_t count = 0;
    std::string_view field = trimLeading(mid(line, 9, 7));
    if (!field.empty() && isDigit(field.front())) {
        ctx.results.currentConference = conferenceValue(field);
        if (line.size() > 53) count = roundedValue(trimLeading(mid(line, 53, 7)));
    }
    countExported(ctx, ctx.results.column, ctx.results.currentConference, count);
}

// Every line beginning with "#" after the heading is an entry; the first
// other line ends the block and is left in line.
BlockEnd readImportBlock(RunContext& ctx, LineReader& log, std::string_view& line) {
    while (nextLogLine(log, line)) {
        if (line.empty() || line.front() != '#') return BlockEnd::AtLine;
        importEntry(ctx, line);
    }
    return BlockEnd::EndOfLog;
}

}  // namespace

void scanWildmailTraffic(RunContext& ctx, LineReader& log) {
    const ColumnKeys keys = buildColumnKeys(ctx, DateStyle::Slash);
    const HubEntry& hub = currentHubEntry(ctx);
    const bool countSent = ctx.results.firstLog.wildmail;
    Place place = Place::LookingForRun;
    std::string_view line;
    // The lines each place can act on; every other line is passed over.
    LineFilter lookingForRun = platform::lineFilter({{" Start Time", TextPlace::LineStart}});
    LineFilter inRun = platform::lineFilter({{" Stop Time"}, {"#  Conf:"}, {"@  From:"}});
    LineFilter inHubSection = platform::lineFilter(
        {{" Stop Time"}, {"----------"}, {"@  From:"}, {"#  Conf# "}, {"#  Conf:"}});
    auto filterFor = [&](Place p) -> LineFilter& {
        return p == Place::LookingForRun ? lookingForRun : p == Place::InRun ? inRun : inHubSection;
    };
    while (nextLogLineWith(log, filterFor(place), line)) {
        switch (place) {
            case Place::LookingForRun: {
                if (!beginsWith(line, " Start Time")) break;
                int column = matchColumn(line, keys);
                if (column == 0) break;
                ctx.results.column = column;
                place = Place::InRun;
                break;
            }
            case Place::InRun:
                if (contains(line, " Stop Time")) {
                    place = Place::LookingForRun;
                    break;
                }
                if (countSent && contains(line, "#  Conf:")) exportLine(ctx, line);
                if (contains(line, "@  From:") && contains(line, hub.hubId))
                    place = Place::InHubSection;
                break;
            case Place::InHubSection:
                if (contains(line, " Stop Time") || contains(line, "----------")) {
                    place = Place::LookingForRun;
                    break;
                }
                if (contains(line, "@  From:")) {
                    if (!contains(line, hub.hubId)) place = Place::InRun;
                    break;
                }
                // The line that ends a block is only looked at as a sent-mail line.
                if (contains(line, "#  Conf# ") &&
                    readImportBlock(ctx, log, line) == BlockEnd::EndOfLog)
                    break;
                if (countSent && contains(line, "#  Conf:")) exportLine(ctx, line);
                break;
        }
    }
    ctx.results.firstLog.wildmail = false;
}

}  // namespace kestral::scan
