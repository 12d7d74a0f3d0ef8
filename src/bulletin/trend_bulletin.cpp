/*
 * Turns the traffic history into a screen of text: a bar chart by day, a date axis, a short
 * network table and a summary. writeTrendBody merges the history into a TrendWindow, copies its
 * days into an array with a slot for each charted day, and measures the bars against the busiest
 * of them. Finished lines are staged in a LineBuffer and reach the file in a single flush at the
 * end; with too little history one line is written instead.
 */
#include "bulletin/trend_bulletin.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "bulletin/format_count.h"
#include "bulletin/history_merge.h"
#include "bulletin/line_buffer.h"
#include "bulletin/text_pieces.h"
#include "shared/cp437.h"
#include "shared/month_names.h"
#include "shared/text.h"
#include "shared/trend_window.h"

namespace kestral::bulletin {

namespace {

constexpr std::size_t kWidest = 79;
constexpr int kChartRows = 10;  // two steps a row: 20 steps from nothing to the busiest day
constexpr std::size_t kLabelWidth = 7;
constexpr std::size_t kNetworks = 5;
constexpr std::size_t kNetworkNameWidth = 40;

// The characters of the chart: code page 437 blocks and box lines in colour,
// ASCII in plain text.
struct ChartGlyphs {
    char full, half, axis, tick, corner, rule;
};

ChartGlyphs glyphsFor(ColourMode mode) {
    if (mode == ColourMode::Colour) return {'\xDB', '\xDC', '\xB3', '\xB4', '\xC0', '\xC4'};
    return {'#', '.', '|', '+', '+', '-'};
}

// A count with thousands commas, no padding; a sum past the 32-bit range
// shows held at its top.
std::string count(std::int64_t value) {
    // Clamped before the cast, which would turn a larger sum into an unrelated number; a negative
    // one shows as 0.
    const auto held = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
    return std::string(trimLeading(formatCount(held)));
}

std::string rightAligned(std::string_view text, std::size_t width) {
    // A text wider than the column comes back whole, never cut, and pushes what follows to the
    // right.
    return text.size() >= width ? std::string(text)
                                : blanks(width - text.size()) + std::string(text);
}

// A text of the history or the configuration as the bulletin shows it: code
// page 437 in colour, ASCII only in plain text.
std::string shown(std::string text, ColourMode mode) {
    // One byte is swapped for one "?", so the length stays the same and columns still line up.
    if (mode == ColourMode::Plain)
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    return text;
}

// Month and day are the last four digits of the number: one ending in 0309 gives month 3 and day
// 9.
std::string monthDay(std::int32_t date) {
    return std::string(monthName(date / 100 % 100)) + " " + std::to_string(date % 100);
}

// The steps of a day's bar: none for a quiet day, at least one for any traffic.
int stepsOf(std::int64_t value, std::int64_t busiest) {
    if (value <= 0 || busiest <= 0) return 0;
    // Half the busiest is added so that the division rounds to the nearest step. With a busiest
    // day of 1,000, a total of 130 gives (2,600 + 500) / 1,000 = 3 steps: one full row and a half.
    const std::int64_t steps = (value * kChartRows * 2 + busiest / 2) / busiest;
    // A total of 1 against 1,000 comes to 0 above; the clamp lifts it to one step.
    return static_cast<int>(std::clamp<std::int64_t>(steps, 1, kChartRows * 2));
}

}  // namespace

void writeTrendBody(const BulletinSources& sources, const OutputRequest& request,
                    platform::OutputFile& file) {
    const ColourSet& colours = request.colours;
    TrendWindow window;
    window.days = kTrendDays;
    const std::optional<std::string> history = historyFileOf(sources.config);
    mergeHistory(sources.host.drives, history.value_or(std::string()),
                 nightRecords(sources, NightConferences::Left),
                 [&](std::string_view, const HistoryRecord* record) {
                     if (record != nullptr) addToTrend(window, *record);
                 });

    if (window.byDay.size() < 2) {
        platform::writeOutputLine(
            file, std::string(colours.body) +
                      " No traffic trend yet: the history holds fewer than two dates.");
        return;
    }

    const std::int64_t first = firstDayOf(window);
    std::vector<std::int64_t> totals(kTrendDays, 0);
    std::int64_t busiest = 0, sumIn = 0, sumOut = 0, busiestDay = first;
    for (const auto& [day, entry] : window.byDay) {
        const std::int64_t total = entry.in + entry.out;
        // The index is in range only while the window holds no day before first and none later
        // than kTrendDays - 1 days after it; days without an entry keep their 0.
        totals[static_cast<std::size_t>(day - first)] = total;
        sumIn += entry.in;
        sumOut += entry.out;
        if (total > busiest) {
            busiest = total;
            busiestDay = day;
        }
    }

    LineBuffer lines;
    const std::int32_t firstDate = dateOfDay(first), lastDate = dateOfDay(window.newestDay);
    const std::string title = shown(" " + sources.config.bbsName, request.mode) +
                              ": mail traffic, " + monthDay(firstDate) + " to " +
                              monthDay(lastDate) + ", " + std::to_string(lastDate / 10000);
    stageLine(lines,
              std::string(colours.accent) + title.substr(0, std::min(title.size(), kWidest)));
    stageLine(lines, " ");

    const ChartGlyphs glyphs = glyphsFor(request.mode);
    for (int row = 0; row < kChartRows; ++row) {
        // Row 0 needs 20 steps to be full and row 9 needs 2. A bar of 3 steps is full in row 9,
        // half in row 8 (top is 4, so 3 is top - 1) and blank above.
        const int top = (kChartRows - row) * 2;  // the steps that fill this row
        std::string label;
        if (row == 0) label = count(busiest);
        // Row 5 is full from 10 steps, half of the 20, hence half the busiest total.
        if (row == kChartRows / 2) label = count(busiest / 2);
        std::string line = std::string(colours.heading) + rightAligned(label, kLabelWidth) + " " +
                           std::string(colours.rule) + (label.empty() ? glyphs.axis : glyphs.tick) +
                           std::string(colours.frame);
        std::string bars;
        for (std::int64_t total : totals) {
            const int steps = stepsOf(total, busiest);
            bars += steps >= top ? glyphs.full : steps == top - 1 ? glyphs.half : ' ';
            bars += ' ';
        }
        line += trimTrailing(bars);
        stageLine(lines, line);
    }
    stageLine(lines, std::string(colours.heading) + rightAligned("0", kLabelWidth) + " " +
                         std::string(colours.rule) + glyphs.corner +
                         std::string(kTrendDays * 2, glyphs.rule));

    // The date axis: a day every five, the last day, and the month where it
    // changes.
    std::string axis = blanks(kLabelWidth + 2);
    int shownMonth = 0;
    for (int i = 0; i < kTrendDays; ++i) {
        if (i % 5 != 0 && i != kTrendDays - 1) continue;
        const std::int32_t date = dateOfDay(first + i);
        const int month = date / 100 % 100;
        const std::string label = month != shownMonth ? monthDay(date) : std::to_string(date % 100);
        shownMonth = month;
        // Each bar takes two columns, so the day at index 25 starts at offset 9 + 50 = 59 and the
        // last at 67; a label of more than 8 characters at 59 leaves the last day without one.
        const std::size_t at = kLabelWidth + 2 + static_cast<std::size_t>(i) * 2;
        if (axis.size() < at) axis += blanks(at - axis.size());
        if (axis.size() > at) continue;  // no room beside the label before
        axis += label;
    }
    stageLine(lines, std::string(colours.heading) + axis);
    stageLine(lines, " ");

    const std::vector<TrendCount> networks = busiestOf(window, HistoryKind::Hub, kNetworks);
    // The 42 columns are the two leading blanks of a row and its name; each figure heading then
    // spans 8, like the counts below.
    stageLine(lines, std::string(colours.heading) +
                         fitTo(" Busiest networks", kNetworkNameWidth + 2) +
                         "      IN     OUT   TOTAL");
    for (const TrendCount& network : networks) {
        // Stopping here instead of skipping relies on busiestOf giving the networks by falling
        // total.
        if (network.in + network.out <= 0) break;
        // The name is converted to code page 437 first, so that fitTo and the "?" of plain text
        // work on one byte per character.
        stageLine(lines,
                  std::string(colours.body) + "  " +
                      fitTo(shown(utf8TextCp437(network.name), request.mode), kNetworkNameWidth) +
                      std::string(colours.accent) + rightAligned(count(network.in), 8) +
                      rightAligned(count(network.out), 8) +
                      rightAligned(count(network.in + network.out), 8));
    }
    stageLine(lines, " ");
    const std::int32_t busiestDate = dateOfDay(busiestDay);
    // Counts the days that have an entry, which can be fewer than the 30 drawn.
    const std::string summary = " " + std::to_string(window.byDay.size()) +
                                " days: " + count(sumIn) + " in, " + count(sumOut) +
                                " out; the busiest was " + monthDay(busiestDate) + " with " +
                                count(busiest) + ".";
    stageLine(lines,
              std::string(colours.body) + summary.substr(0, std::min(summary.size(), kWidest)));
    flushLines(lines, file);
}

}  // namespace kestral::bulletin
