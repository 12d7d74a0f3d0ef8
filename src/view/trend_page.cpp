/*
 * Reads a traffic history line by line and builds one HTML page from its last days.
 * renderTrendPage puts each parsed record into a TrendWindow; once the input ends, it writes the
 * totals, a chart for each network and a table of the busiest conferences from that window alone.
 * seriesOf spreads a network's counts over the days, points scales them into the plot, and
 * appendChart draws the axes and both lines.
 */
#include "view/trend_page.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shared/traffic_history.h"
#include "shared/trend_window.h"
#include "view/html_escape.h"

namespace kestral::view {

namespace {

// Sizes in SVG units, shared by points and appendChart so that lines and axes stay aligned. The
// right margin of 8 is written out in both and must be changed in both.
constexpr int kChartWidth = 720;
constexpr int kChartHeight = 160;
constexpr int kLeft = 56;  // room for the scale
constexpr int kTop = 12;
constexpr int kBottom = 24;  // room for the dates
// The most rows the conference table gets; the charts have no such limit.
constexpr std::size_t kConferences = 20;
constexpr std::string_view kInColour = "#2f6fd0";
constexpr std::string_view kOutColour = "#e07b18";

std::string escaped(std::string_view text) {
    std::string out;
    appendEscaped(out, text);
    return out;
}

// Works from the right end, so an insertion leaves the places still to come where they were:
// 1234567 becomes 1234,567, then 1,234,567.
std::string commas(std::int64_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

// One network's in and out per day of the period: two series over the days.
struct Series {
    std::string key;
    std::string name;
    // One entry for each day of the window, index 0 its first day; days without traffic stay 0.
    std::vector<std::int64_t> in, out;
    std::int64_t sumIn = 0, sumOut = 0;
};

std::vector<Series> seriesOf(const TrendWindow& window) {
    const std::int64_t first = firstDayOf(window);
    std::vector<Series> series;
    // SIZE_MAX lifts the limit, so each hub key in the window gets a series, busiest first. The
    // sums come ready from busiestOf; the loop below only spreads the counts over the days.
    for (const TrendCount& network : busiestOf(window, HistoryKind::Hub, SIZE_MAX)) {
        Series s{network.key,
                 network.name,
                 std::vector<std::int64_t>(window.days, 0),
                 std::vector<std::int64_t>(window.days, 0),
                 network.in,
                 network.out};
        for (const auto& [day, entry] : window.byDay)
            for (const TrendCount& hub : entry.hubs)
                if (hub.key == network.key) {
                    // The index stays within 0 to days - 1, as addToTrend keeps no day outside the
                    // window: with 30 days ending on day 100, day 71 goes to index 0 and day 100
                    // to index 29.
                    s.in[static_cast<std::size_t>(day - first)] += hub.in;
                    s.out[static_cast<std::size_t>(day - first)] += hub.out;
                }
        series.push_back(std::move(s));
    }
    return series;
}

// Gives the polyline's "x,y" pairs. The plot is 656 by 124, so over 30 days x runs from 56 to 712;
// with a top of 100, a count of 50 lies at y = 12 + 124 - 62 = 74.
std::string points(const std::vector<std::int64_t>& values, std::int64_t top) {
    const std::int64_t plotWidth = kChartWidth - kLeft - 8;
    const std::int64_t plotHeight = kChartHeight - kTop - kBottom;
    const auto last = static_cast<std::int64_t>(values.size()) - 1;
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto at = static_cast<std::int64_t>(i);
        // A single day makes last 0, which must not divide; its point sits on the left axis.
        const std::int64_t x = kLeft + (last > 0 ? plotWidth * at / last : 0);
        // SVG's y grows downwards, so the scaled count is taken off the base line.
        const std::int64_t y = kTop + plotHeight - (top > 0 ? plotHeight * values[i] / top : 0);
        if (!out.empty()) out += ' ';
        out += std::to_string(x) + "," + std::to_string(y);
    }
    return out;
}

void appendChart(std::string& html, const Series& s, std::int32_t firstDate,
                 std::int32_t lastDate) {
    // Both lines share one scale, so in and out can be compared. Starting at 1 gives a network
    // whose counts are all 0 a scale from 0 to 1, with flat lines on the base.
    std::int64_t top = 1;
    for (std::size_t i = 0; i < s.in.size(); ++i) top = std::max({top, s.in[i], s.out[i]});
    const int base = kChartHeight - kBottom;
    const std::string w = std::to_string(kChartWidth), h = std::to_string(kChartHeight);
    html += "<section class=\"network\">\n<h2>" + escaped(s.name) + "</h2>\n";
    html += "<p>" + commas(s.sumIn) + " in, " + commas(s.sumOut) + " out</p>\n";
    html += "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
            "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\" role=\"img\">\n";
    html += "<title>" + escaped(s.name) + ": in and out per day</title>\n";
    html += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    html += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(base) + "\" x2=\"" +
            std::to_string(kChartWidth - 8) + "\" y2=\"" + std::to_string(base) +
            "\" stroke=\"#888\"/>\n";
    html += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(kTop) + "\" x2=\"" +
            std::to_string(kLeft) + "\" y2=\"" + std::to_string(base) + "\" stroke=\"#888\"/>\n";
    html += "<text x=\"" + std::to_string(kLeft - 4) + "\" y=\"" + std::to_string(kTop + 4) +
            "\" text-anchor=\"end\">" + commas(top) + "</text>\n";
    html += "<text x=\"" + std::to_string(kLeft - 4) + "\" y=\"" + std::to_string(base) +
            "\" text-anchor=\"end\">0</text>\n";
    html += "<text x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kChartHeight - 6) +
            "\">" + isoDate(firstDate) + "</text>\n";
    html += "<text x=\"" + std::to_string(kChartWidth - 8) + "\" y=\"" +
            std::to_string(kChartHeight - 6) + "\" text-anchor=\"end\">" + isoDate(lastDate) +
            "</text>\n";
    html += "<polyline class=\"series in\" fill=\"none\" stroke=\"" + std::string(kInColour) +
            "\" stroke-width=\"2\" points=\"" + points(s.in, top) + "\"/>\n";
    html += "<polyline class=\"series out\" fill=\"none\" stroke=\"" + std::string(kOutColour) +
            "\" stroke-width=\"2\" points=\"" + points(s.out, top) + "\"/>\n";
    html += "</svg>\n</section>\n";
}

}  // namespace

TrendPageResult renderTrendPage(std::istream& history, std::string_view title, int days) {
    TrendPageResult result;
    TrendWindow window;
    window.days = days;
    window.conferences = TrendConferences::Kept;
    std::string line;
    for (std::int64_t number = 1; std::getline(history, line); ++number) {
        // getline leaves the CR of a CR LF line end, which would spoil the header comparison and
        // the last count.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the first line may be the header; the same text further down fails to parse and
        // counts as damaged.
        if (number == 1 && line == kHistoryHeader) continue;
        if (const auto record = parseHistoryLine(line))
            addToTrend(window, *record);
        else if (!line.empty())
            ++result.damagedLines;
    }

    std::string& html = result.html;
    html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    appendEscaped(html, title);
    html +=
        " - mail traffic</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 24px; color: #222; background: #f4f4f0; }\n"
        "section.network { margin: 0 0 18px 0; }\n"
        "h2 { font-size: 1.05em; margin: 0; }\n"
        "p { margin: 2px 0 6px 0; }\n"
        "svg.chart { background: #fff; border: 1px solid #ccc; font-size: 11px; }\n"
        ".key span { display: inline-block; width: 14px; height: 4px; margin: 0 4px 3px 12px; }\n"
        "table { border-collapse: collapse; }\n"
        "th, td { padding: 2px 10px; border-bottom: 1px solid #ddd; }\n"
        "td.n { text-align: right; }\n"
        "</style>\n</head>\n<body>\n<h1>";
    appendEscaped(html, title);
    html += ": mail traffic</h1>\n";

    // With no day held, newestDay is still 0 and would read as 1970-01-01, so the page ends here;
    // damagedLines still goes back with it.
    if (window.byDay.empty()) {
        html += "<p>The history holds no traffic yet.</p>\n</body>\n</html>\n";
        return result;
    }
    // The window's own ends, which the charts span even when its first days hold no records.
    const std::int32_t firstDate = dateOfDay(firstDayOf(window));
    const std::int32_t lastDate = dateOfDay(window.newestDay);
    std::int64_t sumIn = 0, sumOut = 0;
    // Adds up the history's total records alone; hub and conference counts do not enter these
    // sums.
    for (const auto& [day, entry] : window.byDay) {
        sumIn += entry.in;
        sumOut += entry.out;
    }
    html += "<p>" + std::to_string(days) + " days, " + isoDate(firstDate) + " to " +
            isoDate(lastDate) + ": " + commas(sumIn) + " messages in, " + commas(sumOut) +
            " out, on " + std::to_string(window.byDay.size()) + " days with counts.</p>\n";
    html += "<p class=\"key\"><span style=\"background:" + std::string(kInColour) +
            "\"></span>in<span style=\"background:" + std::string(kOutColour) +
            "\"></span>out</p>\n";

    for (const Series& s : seriesOf(window)) appendChart(html, s, firstDate, lastDate);

    html +=
        "<h2>Busiest conferences</h2>\n<table>\n"
        "<tr><th>Number</th><th>Conference</th><th>In</th><th>Out</th><th>Total</th></tr>\n";
    for (const TrendCount& c : busiestOf(window, HistoryKind::Conference, kConferences)) {
        html += "<tr><td class=\"n\">" + escaped(c.key) + "</td><td>" + escaped(c.name) +
                "</td><td class=\"n\">" + commas(c.in) + "</td><td class=\"n\">" + commas(c.out) +
                "</td><td class=\"n\">" + commas(c.in + c.out) + "</td></tr>\n";
    }
    html += "</table>\n</body>\n</html>\n";
    return result;
}

}  // namespace kestral::view
