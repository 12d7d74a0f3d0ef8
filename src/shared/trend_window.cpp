/*
 * Gathers history records one at a time into counts per day and sums them up on request.
 * addToTrend files a record under its day number in byDay, first moving the window on when the
 * date is newer; busiestOf folds the held days into one sorted list. Both add up through addCount,
 * so equal keys merge alike.
 */
#include "shared/trend_window.h"

#include <algorithm>

namespace kestral {

namespace {

void addCount(std::vector<TrendCount>& counts, const std::string& key, const std::string& name,
              std::int64_t in, std::int64_t out) {
    for (TrendCount& count : counts) {
        if (count.key != key) continue;
        count.in += in;
        count.out += out;
        count.name = name;
        return;
    }
    counts.push_back(TrendCount{key, name, in, out});
}

}  // namespace

std::int64_t firstDayOf(const TrendWindow& window) {
    // Both ends count: 30 days ending on day 100 start on day 71.
    return window.newestDay - window.days + 1;
}

void addToTrend(TrendWindow& window, const HistoryRecord& record) {
    const std::int64_t day = dayNumber(record.date);
    if (!window.anyRead || day > window.newestDay) {
        window.newestDay = day;
        window.anyRead = true;
        // Comes after newestDay has moved, since firstDayOf reads it.
        window.byDay.erase(window.byDay.begin(), window.byDay.lower_bound(firstDayOf(window)));
    }
    // Must stay ahead of byDay[day], which would create an entry for a day outside the window.
    if (day < firstDayOf(window)) return;
    TrendDay& entry = window.byDay[day];
    switch (record.kind) {
        case HistoryKind::Total:
            entry.in += record.in;
            entry.out += record.out;
            break;
        case HistoryKind::Hub:
            addCount(entry.hubs, record.key, record.name, record.in, record.out);
            break;
        case HistoryKind::Conference:
            if (window.conferences == TrendConferences::Kept)
                addCount(entry.conferences, record.key, record.name, record.in, record.out);
            break;
    }
}

std::vector<TrendCount> busiestOf(const TrendWindow& window, HistoryKind kind, std::size_t limit) {
    std::vector<TrendCount> sums;
    // The map runs from the oldest day to the newest, so the name addCount leaves is the latest.
    for (const auto& [day, entry] : window.byDay)
        for (const TrendCount& count : kind == HistoryKind::Hub ? entry.hubs : entry.conferences)
            addCount(sums, count.key, count.name, count.in, count.out);
    // Stable, so keys with equal traffic keep the order in which they were first met.
    std::stable_sort(sums.begin(), sums.end(), [](const TrendCount& a, const TrendCount& b) {
        return a.in + a.out > b.in + b.out;
    });
    if (sums.size() > limit) sums.resize(limit);
    return sums;
}

}  // namespace kestral
