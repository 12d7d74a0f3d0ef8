/*
 * Counts the messages of wcUUCP import and export runs and records a transfer for each import
 * start line. Conferences are looked up by name, so prepareWcuucpTraffic must first fill the name
 * table in the scan state; scanWcuucpTraffic then builds an index over it for the section readers.
 * With an empty table no name is found and nothing is counted. The transfer scan needs no names,
 * but keeps its last date and time in the scan state.
 */
#include "scan/tools/wcuucp.h"
#include "scan/tools/tool_readers.h"

#include <algorithm>

#include "bbsdata/confdesc.h"
#include "scan/log_text.h"
#include "scan/traffic_log.h"
#include "scan/traffic_table.h"
#include "scan/transfer_record.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::scan {

namespace {

struct WcuucpScan {
    const ScanContext& ctx;
    LogCursor log;
    const ConferenceNameIndex& index;

    // "* Imported " lines up to a line holding " Ending".
    void importSection() {
        while (log.next()) {
            if (const std::size_t p = positionOf(log.line, "* Imported "); p > 0) {
                const int conference = namedConference();
                // An unknown name counts nothing and leaves currentConference as it was.
                if (conference < 0) continue;
                ctx.results.currentConference = static_cast<std::int16_t>(conference);
                countImported(ctx, ctx.results.column, conference,
                              roundedValue(from(log.line, p + 10)));
            } else if (contains(log.line, " Ending")) {
                return;
            }
        }
    }

    // "- Exported:" or "  Exported:" lines up to a line holding " Ending".
    void exportSection() {
        while (log.next()) {
            std::size_t p = positionOf(log.line, "- Exported:");
            if (p == 0) p = positionOf(log.line, "  Exported:");
            if (p > 0 && contains(log.line, "ference")) {
                const int conference = namedConference();
                if (conference < 0) continue;
                ctx.results.currentConference = static_cast<std::int16_t>(conference);
                // Both markers are eleven characters long, so p + 12 skips the marker and one more
                // character whichever was found.
                countExported(ctx, ctx.results.column, conference,
                              roundedValue(from(log.line, p + 12)));
            } else if (contains(log.line, " Ending")) {
                return;
            }
        }
    }

    // A line without "ference" names no conference and counts nothing.
    int namedConference() const {
        const std::size_t r = positionOf(log.line, "ference");
        return r == 0 ? -1 : conferenceByName(index, log.line, r);
    }

    void run() {
        const ColumnKeys keys = buildColumnKeys(ctx.results.columnDate, DateStyle::Slash);
        const platform::MonthDays columns = columnMonthDays(ctx.results.columnDate);
        // Between runs only a start line matters.
        platform::LineFilter starts = platform::lineFilter({{" Starting "}});
        while (log.nextRunStart(starts, columns)) {
            if (!contains(log.line, " Starting ") || !takeRunColumn(ctx, log.line, keys)) continue;
            if (contains(log.line, "Starting Import")) importSection();
            // After an import this tests the line where importSection stopped, not the start line;
            // at the end of the log that line is empty and the test fails.
            if (contains(log.line, "Starting Export")) exportSection();
        }
    }
};

}  // namespace

// Going up from 0, emplace keeps the entry already there, so a repeated name keeps its lowest
// number. The keys are views: names must stay alive and unchanged while the index is used. An
// empty table gives an empty index.
ConferenceNameIndex indexConferenceNames(const std::vector<std::string>& names, int highestStored) {
    ConferenceNameIndex index;
    const int last = std::min(highestStored, static_cast<int>(names.size()) - 1);
    index.lowest.reserve(static_cast<std::size_t>(std::max(last + 1, 0)));
    for (int i = 0; i <= last; ++i)
        index.lowest.emplace(names[static_cast<std::size_t>(i)], static_cast<std::int16_t>(i));
    return index;
}

// The lower number wins when both forms match. In "Sales (Main)" the bracket is at 7, past 5, so
// "Sales" is tried too; if the full name is conference 12 and the short one 3, the result is 3.
int conferenceByName(const ConferenceNameIndex& index, std::string_view line, std::size_t r) {
    const std::string_view name = trimBlanks(from(line, r + 8));
    int found = -1;
    if (const auto it = index.lowest.find(name); it != index.lowest.end()) found = it->second;
    if (const std::size_t open = positionOf(name, '('); open > 5) {
        const std::string_view shortName = trimTrailing(name.substr(0, open - 1));
        if (const auto it = index.lowest.find(shortName); it != index.lowest.end())
            if (found < 0 || it->second < found) found = it->second;
    }
    return found;
}

void prepareWcuucpTraffic(const ScanContext& ctx) {
    const std::int32_t maxConference = ctx.makewild.maxConference;
    if (maxConference > kWcuucpConferenceLimit)
        stopWithMessage("Unable to handle wcUUCP on a system with " +
                        std::to_string(maxConference) + " conferences.");
    // The names are the same for every wcUUCP hub: CONFDESC.DAT is read once.
    ScanState& kept = ctx.scanState;
    if (kept.wcuucpNamesRead) return;
    bbsdata::ConferenceNames loaded =
        bbsdata::loadConferenceNames(ctx.host, ctx.confdescFileName, ctx.makewild);
    kept.wcuucpNames = std::move(loaded.names);
    // Set only after the load, so a load that throws leaves the names to be read by a later call.
    kept.wcuucpNamesRead = true;
    // Never lowered here; indexConferenceNames also limits it to the table's size.
    kept.highestStoredConference = std::max(kept.highestStoredConference, loaded.highestStored);
}

void scanWcuucpTraffic(const ScanContext& ctx, const HubEntry& /*hub*/, platform::LineReader& log) {
    const ConferenceNameIndex index =
        indexConferenceNames(ctx.scanState.wcuucpNames, ctx.scanState.highestStoredConference);
    WcuucpScan scan{ctx, {log, {}}, index};
    scan.run();
}

// wcUUCP: every "Starting Import" line is a transfer, dated mm/dd/yy with a
// 12-hour clock further along the line.
void scanWcuucpTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    auto& kept = ctx.scanState;
    std::string_view line;
    // The runs' start lines of every kind are given too, and passed over
    // here: found in the same sweep, they need no sweep of their own for the
    // log's index.
    LineFilter imports = lineFilter({{"Starting Import"}, {" Starting "}});
    platform::feedFilters(log, {&imports});
    while (nextLogLineWith(log, imports, line)) {
        std::size_t start = positionOf(line, "Starting Import");
        if (start == 0) continue;
        std::string_view work = from(line, start);
        std::size_t slash = positionOf(work, '/');
        // The slash is the third character of mm/dd/yy, so the date starts two before it. A line
        // with no slash that far along uses the date kept from earlier.
        if (slash > 25) kept.wcuucpDate.assign(mid(work, slash - 2, 8));
        std::size_t colon = positionOf(work, ':');
        // Eight characters take in the am or pm after the minutes: "02:30 pm" becomes 14:30 and
        // "12:05 am" becomes 00:05.
        if (colon > 17)
            kept.wcuucpTime = normaliseClock(mid(work, colon - 2, 8), ClockStyle::TwelveHour);
        recordTransfer(ctx, hub, pickDate(kept.wcuucpDate, 7, 1, 4), kept.wcuucpTime);
    }
}

}  // namespace kestral::scan
