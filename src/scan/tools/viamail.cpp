/*
 * Counts the messages of ViaMail runs by conference and day column, and records a hub's transfers.
 * The traffic scan waits for a dashed header whose date belongs to a column, then passes the
 * shared log cursor to a section reader for added or extracted messages. The current conference is
 * kept in the scan results, so it carries over between lines and sections. The transfer scan reads
 * the log by itself and turns header dates into yymmdd.
 */
#include "scan/tools/tool_readers.h"

#include <cstdlib>
#include <string_view>

#include "scan/log_text.h"
#include "scan/traffic_log.h"
#include "scan/traffic_table.h"
#include "scan/transfer_record.h"
#include "shared/month_names.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::scan {

namespace {

struct ViamailScan {
    const ScanContext& ctx;
    LogCursor log;
    std::string_view hubId;

    // A conference field is taken without its sign.
    static std::int16_t unsignedConference(std::string_view text) {
        return static_cast<std::int16_t>(std::abs(static_cast<int>(conferenceValue(text))));
    }

    // "Added msg" lines, one received message each, up to the first other line,
    // which is consumed.
    void addedMessages() {
        while (log.next()) {
            if (!contains(log.line, "Added msg")) return;
            const std::size_t p = positionOf(log.line, "bytes) to ");
            if (p > 26) {
                // The marker is ten characters long, so p + 10 is the first character after it.
                ctx.results.currentConference = unsignedConference(mid(log.line, p + 10, 5));
                countImported(ctx, ctx.results.column, ctx.results.currentConference, 1);
            }
        }
    }

    // Every extracted message up to the next line holding "------" counts for the
    // conference of the first "Synchronizing" line within range; that line is consumed.
    void scannedEchomail() {
        for (;;) {
            if (!log.next() || contains(log.line, "------")) return;
            if (!contains(log.line, "Synchronizing")) continue;
            const std::size_t p = positionOf(log.line, "msg(s) for ");
            if (p > 25)
                ctx.results.currentConference = unsignedConference(mid(log.line, p + 11, 5));
            // Tested even when this line gave no number, so a conference kept from an earlier line
            // can end the search. A number above the maximum keeps the search going.
            if (ctx.results.currentConference <= ctx.makewild.maxConference) break;
        }
        while (log.next()) {
            if (contains(log.line, "------")) return;
            if (contains(log.line, "Extracted msg #"))
                countExported(ctx, ctx.results.column, ctx.results.currentConference, 1);
        }
    }

    void run() {
        const ColumnKeys keys = buildColumnKeys(ctx.results.columnDate, DateStyle::DayMonthYear);
        const platform::MonthDays columns = columnMonthDays(ctx.results.columnDate);
        // Between runs only a header matters; in a run, a header or a section start.
        platform::LineFilter headers =
            platform::lineFilter({{"------", platform::TextPlace::LineStart}});
        platform::LineFilter runLines = platform::lineFilter(
            {{"------", platform::TextPlace::LineStart}, {"Scanning Echomail"}, {" (Qualified)"}});
        bool haveLine = log.nextRunStart(headers, columns);
        while (haveLine) {
            if (!beginsWith(log.line, "------") || !takeRunColumn(ctx, log.line, keys)) {
                haveLine = log.nextRunStart(headers, columns);
                continue;
            }
            // A break leaves haveLine true and the header as the current line, so the outer loop
            // tests it without reading on. After a section reader returns, the next read goes past
            // its last line.
            for (;;) {
                if (!log.nextWith(runLines)) return;
                if (beginsWith(log.line, "------")) break;  // tested as a header
                if (ctx.results.firstLog.viamail && contains(log.line, "Scanning Echomail"))
                    scannedEchomail();
                else if (contains(log.line, " (Qualified)") && positionOf(log.line, hubId) > 10)
                    addedMessages();
            }
        }
    }
};

}  // namespace

void scanViamailTraffic(const ScanContext& ctx, const HubEntry& hub, platform::LineReader& log) {
    ViamailScan scan{ctx, {log, {}}, hub.hubId};
    scan.run();
    // Cleared after the run, because scan.run() still reads it.
    ctx.results.firstLog.viamail = false;
}

// Leaves date untouched when it returns false. In "------  Mon 05 April 97" the first double blank
// is at 7, which leaves "Mon 05 April 97"; dropping the first word leaves "05 April 97", and date
// becomes 970405.
bool viamailHeaderDate(std::string_view header, std::string& date) {
    std::string_view text = header;
    std::size_t twoBlanks = positionOf(text, "  ");
    if (twoBlanks > 0) text = trimLeading(from(text, twoBlanks));
    std::size_t blank = positionOf(text, ' ');
    if (blank == 0) return false;
    text = trimBlanks(from(text, blank));
    int month = 0;
    for (int m = 1; m <= 12 && month == 0; ++m)
        if (contains(text, monthName(m))) month = m;
    if (month == 0) return false;
    int day = roundedValue(mid(text, 1, 2));
    if (day < 1 || day > 31) return false;
    // The last two characters are the year, so 1997 and 97 both give 97.
    int year = roundedValue(text.size() > 2 ? text.substr(text.size() - 2) : text);
    date.clear();
    appendTwoDigits(date, year);
    appendTwoDigits(date, month);
    appendTwoDigits(date, day);
    return true;
}

// ViaMail: under a date header, the first "  From: " line naming the hub is
// the transfer; the time stands at its start.
void scanViamailTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    std::string date;
    std::string_view line;
    // Four dashes and a date open a section, but only six dashes end one.
    LineFilter headers = lineFilter({{"----", TextPlace::LineStart}});
    LineFilter underHeader = lineFilter({{"------", TextPlace::LineStart}, {"  From: "}});
    platform::feedFilters(log, {&headers, &underHeader});
    while (nextLogLineWith(log, headers, line)) {
        if (!beginsWith(line, "----") || !viamailHeaderDate(line, date)) continue;
        while (nextLogLineWith(log, underHeader, line)) {
            if (beginsWith(line, "------")) {
                // A dated header replaces date and the search goes on under it; after an undated
                // one, lines are passed over until the next dated header.
                if (viamailHeaderDate(line, date)) continue;
                break;
            }
            // The position test leaves room for the five time characters taken from column 3.
            if (positionOf(line, "  From: ") > 10 && contains(line, hub.hubId)) {
                recordTransfer(ctx, hub, date, mid(line, 3, 5));
                break;
            }
        }
    }
}

}  // namespace kestral::scan
