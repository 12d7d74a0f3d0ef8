#include "scan/transfer_dates.h"

#include "scan/log_text.h"
#include "scan/tnet_hub_name.h"
#include "scan/traffic_log.h"
#include "scan/traffic_table.h"
#include "shared/month_names.h"
#include "shared/number_value.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::scan {

using platform::LineFilter;
using platform::lineFilter;
using platform::LineReader;
using platform::TextCase;
using platform::TextPlace;

namespace {

// One transfer of the hub: the date is filed and lastTransfer becomes date + time.
// A scan ahead notes when the date or time may be an earlier hub's kept text.
void recordTransfer(const ScanContext& ctx, HubEntry& hub, std::string_view date,
                    std::string_view time) {
    const ScanState& kept = ctx.scanState;
    for (const std::string* text : {&kept.tnetDate, &kept.tnetTime, &kept.wcuucpDate,
                                    &kept.wcuucpTime, &kept.wcgateDate, &kept.wcgateTime})
        if (*text == kUnknownKeptText) ctx.scanState.unknownTextUsed = true;
    recordTransferDate(ctx, date);
    hub.lastTransfer.assign(date);
    hub.lastTransfer.append(time);
}

// The yymmdd date put together from the two-character pairs of a text at the
// 1-based positions of its year, month and day.
std::string pickDate(std::string_view text, std::size_t yearAt, std::size_t monthAt,
                     std::size_t dayAt) {
    std::string date;
    date.append(mid(text, yearAt, 2));
    date.append(mid(text, monthAt, 2));
    date.append(mid(text, dayAt, 2));
    return date;
}

// The lines of a run after its start line, up to the line beginning with
// stopText: the first that names the hub makes the run one of its transfers.
void recordIfHubInRun(const ScanContext& ctx, HubEntry& hub, LineReader& log, LineFilter& inRun,
                      std::string_view stopText, std::string_view date, std::string_view time) {
    std::string_view line;
    while (nextLogLineWith(log, inRun, line)) {
        if (beginsWith(line, stopText)) return;
        if (contains(line, hub.hubId)) {
            recordTransfer(ctx, hub, date, time);
            return;
        }
    }
}

}  // namespace

// TNET: a run of the hub (after its "Hub name:" line) whose import completed
// is followed by a line "... completed on yy-mm-dd at hh:mmpm".
void scanTnetTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    auto& kept = ctx.scanState;
    bool inHub = false;  // the latest "Hub name:" line names this hub
    std::string_view line;
    // Only these lines change the name or can be a transfer.
    LineFilter candidates =
        lineFilter({{"Hub name:", TextPlace::LineStart}, {"IMPORT completed succ"}});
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

// WILDMail: a run from " Start Time" to " Stop Time" in which the hub's id
// appears is a transfer dated by its start line. The version line that follows
// the first start line of the run must show a version above 4.
void scanWildmailTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    auto& kept = ctx.scanState;
    std::string startLine, date, time;
    std::string_view line;
    // Both the version check and a run start need "Start Time" in the line.
    LineFilter starts = lineFilter({{"Start Time"}});
    LineFilter inRun = lineFilter({{" Stop Time", TextPlace::LineStart}, {hub.hubId}});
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
        if (!beginsWith(line, " Start Time")) continue;
        date = pickDate(line, 32, 24, 27);
        time.assign(mid(line, 14, 5));
        recordIfHubInRun(ctx, hub, log, inRun, " Stop Time", date, time);
    }
}

// Platinum Xpress: a wide "----" header carrying the date after its first
// blank, followed by the tosser's "BEGIN TOSSER" line, which also names the
// program's version the first time it is seen.
void scanPlatinumTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    auto& kept = ctx.scanState;
    std::string dateText;
    std::string_view line;
    LineFilter headers = lineFilter({{"----", TextPlace::LineStart}});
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
    LineFilter headers = lineFilter({{"----", TextPlace::LineStart}});
    LineFilter underHeader = lineFilter({{"------", TextPlace::LineStart}, {"  From: "}});
    while (nextLogLineWith(log, headers, line)) {
        if (!beginsWith(line, "----") || !viamailHeaderDate(line, date)) continue;
        while (nextLogLineWith(log, underHeader, line)) {
            if (beginsWith(line, "------")) {
                if (viamailHeaderDate(line, date)) continue;
                break;
            }
            if (positionOf(line, "  From: ") > 10 && contains(line, hub.hubId)) {
                recordTransfer(ctx, hub, date, mid(line, 3, 5));
                break;
            }
        }
    }
}

// GOMail: a run from "Started" to "Finished" in which the hub's id appears is a
// transfer dated by its start line. The first banner naming GOMail must be of
// a 92- release.
void scanGomailTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    auto& kept = ctx.scanState;
    std::string date, time;
    std::string_view line;
    // Until the version is checked a banner matters too.
    LineFilter uncheckedStarts = lineFilter({{"GOMail"}, {"Started", TextPlace::LineStart}});
    LineFilter starts = lineFilter({{"Started", TextPlace::LineStart}});
    LineFilter inRun = lineFilter({{"Finished", TextPlace::LineStart}, {hub.hubId}});
    while (nextLogLineWith(log, kept.gomailVersionChecked ? starts : uncheckedStarts, line)) {
        if (!kept.gomailVersionChecked && contains(line, "GOMail")) {
            if (!contains(line, "92-")) stopWithMessage("OBSOLETE GOMail version, not supported.");
            kept.gomailVersionChecked = true;
        }
        if (!beginsWith(line, "Started")) continue;
        date = pickDate(line, 15, 9, 12);
        time.assign(mid(line, 21, 5));
        recordIfHubInRun(ctx, hub, log, inRun, "Finished", date, time);
    }
}

// wcUUCP: every "Starting Import" line is a transfer, dated mm/dd/yy with a
// 12-hour clock further along the line.
void scanWcuucpTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    auto& kept = ctx.scanState;
    std::string_view line;
    LineFilter imports = lineFilter({{"Starting Import"}});
    while (nextLogLineWith(log, imports, line)) {
        std::size_t start = positionOf(line, "Starting Import");
        if (start == 0) continue;
        std::string_view work = from(line, start);
        std::size_t slash = positionOf(work, '/');
        if (slash > 25) kept.wcuucpDate.assign(mid(work, slash - 2, 8));
        std::size_t colon = positionOf(work, ':');
        if (colon > 17)
            kept.wcuucpTime = normaliseClock(mid(work, colon - 2, 8), ClockStyle::TwelveHour);
        recordTransfer(ctx, hub, pickDate(kept.wcuucpDate, 7, 1, 4), kept.wcuucpTime);
    }
}

// wcGATE and wcECHO: every banner line of a version 4 run is a transfer; the
// date and time follow "IMPORT)" when the run imported.
void scanWcgateTransferDates(const ScanContext& ctx, HubEntry& hub, LineReader& log) {
    auto& kept = ctx.scanState;
    std::string upper;
    std::string_view line;
    // The banner test is made on the upper-cased line: a search ignoring case
    // finds the same lines without copying any.
    LineFilter banners =
        lineFilter({{"WCGATE V4", TextPlace::Anywhere, TextCase::IgnoreAsciiCase},
                    {"WCECHO V4", TextPlace::Anywhere, TextCase::IgnoreAsciiCase}});
    while (nextLogLineWith(log, banners, line)) {
        upper.assign(line);
        for (char& c : upper) c = upperAscii(c);
        if (!contains(upper, "WCGATE V4") && !contains(upper, "WCECHO V4")) continue;
        std::size_t import = positionOf(upper, "IMPORT)");
        std::string_view work = import > 0 ? from(upper, import + 7) : std::string_view{};
        std::size_t slash = positionOf(work, '/');
        if (slash > 2) kept.wcgateDate.assign(mid(work, slash - 2, 8));
        std::size_t colon = positionOf(work, ':');
        if (colon > 12)
            kept.wcgateTime = normaliseClock(mid(work, colon - 2, 8), ClockStyle::TwentyFourHour);
        recordTransfer(ctx, hub, pickDate(kept.wcgateDate, 7, 1, 4), kept.wcgateTime);
    }
}

}  // namespace kestral::scan
