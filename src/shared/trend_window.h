#pragma once
// The last days of a traffic history, gathered from its records as they are
// read: the board's total, each hub's and (when asked for) each conference's
// traffic per day. Only the days of the window ending on the newest date read
// so far are kept, so memory is bounded by the window, never by the history.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shared/traffic_history.h"

namespace kestral {

struct TrendCount {
    std::string key;
    std::string name;  // UTF-8, the newest the window read
    std::int64_t in = 0;
    std::int64_t out = 0;
};

struct TrendDay {
    std::int64_t in = 0;  // the board's total
    std::int64_t out = 0;
    std::vector<TrendCount> hubs;
    std::vector<TrendCount> conferences;
};

enum class TrendConferences { Left, Kept };

struct TrendWindow {
    int days = 30;
    TrendConferences conferences = TrendConferences::Left;
    std::int64_t newestDay = 0;  // day number of the newest date read
    bool anyRead = false;
    std::map<std::int64_t, TrendDay> byDay;  // day number to its counts
};

// Takes one record into the window: a record older than the window is passed
// over, a newer date moves the window on.
void addToTrend(TrendWindow& window, const HistoryRecord& record);

// The first day number of the window.
std::int64_t firstDayOf(const TrendWindow& window);

// The counts of each key over the whole window, busiest (in + out) first, at
// most limit of them; counts of one key on several days are added up.
std::vector<TrendCount> busiestOf(const TrendWindow& window, HistoryKind kind, std::size_t limit);

}  // namespace kestral
