#pragma once
// The sysop's trend page: a traffic history drawn as one self-contained HTML
// page, with a chart of in and out per day for each network, the period's
// totals and a table of the busiest conferences. The charts are SVG drawn
// here; the page needs no other file, script or font.
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace kestral::view {

// The days the page shows unless asked for others.
inline constexpr int kDefaultTrendDays = 30;

struct TrendPageResult {
    std::string html;
    std::int64_t damagedLines = 0;  // lines of the history that could not be read
};

// Reads the history line by line (only the period's days are kept) and draws
// the days up to its newest date; title names the page (the history's name).
TrendPageResult renderTrendPage(std::istream& history, std::string_view title, int days);

}  // namespace kestral::view
