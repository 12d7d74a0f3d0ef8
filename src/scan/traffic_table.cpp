#include "scan/traffic_table.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include "shared/dates.h"
#include "shared/month_names.h"
#include "shared/number_value.h"

namespace kestral::scan {

namespace {

constexpr std::int32_t kHighestCount = std::numeric_limits<std::int32_t>::max();

// Adds without wrapping: a counter held at the 32-bit ends stays there. A sum
// held at the top is noted, so the sysop learns that the figure is short.
// A negative count, or a counter held at an end, makes the sums depend on the
// order of the counts, which the results keep.
void addTo(ScanResults& results, std::int32_t& counter, std::int64_t amount) {
    // Worked out here as well as in addHeld, whose result tells that the counter stopped but not
    // at which end; only the top end sets countHeld.
    const std::int64_t sum = static_cast<std::int64_t>(counter) + amount;
    if (sum > kHighestCount) results.countHeld = true;
    // addHeld must stay the left operand: after a negative amount the || would skip it and the
    // count would be lost. Order matters because, at 2147483647, adding 5 and then -5 leaves
    // 2147483642, while -5 and then 5 leaves 2147483647.
    if (!addHeld(counter, amount) || amount < 0) results.countsNeedOrder = true;
}

// A count read from a log arrives held at the top when its text gave more.
void noteHeldCount(ScanResults& results, std::int32_t count) {
    // Added to an empty counter such a count gives a sum equal to the top, not above it, so addTo
    // alone would not note it. A log that really gives 2147483647 is noted too.
    if (count == kHighestCount) results.countHeld = true;
}

bool validColumn(int column) {
    return column >= 1 && column <= 4;
}

// The column must have passed validColumn: 0 would wrap round to a huge index.
std::size_t slot(int column) {
    return static_cast<std::size_t>(column - 1);
}

// The rows a table stands for: a sparse one, all from 0 to the maximum.
std::size_t rowCount(const TrafficTable& table) {
    if (table.kept == TrafficRows::Whole) return table.rows.size();
    return static_cast<std::size_t>(std::max<std::int32_t>(table.maxConference, 0)) + 1;
}

// Whether a conference may be counted: in the table and not excluded.
bool countable(const ScanContext& ctx, int conference) {
    if (conference < 0 || conference > ctx.results.traffic.maxConference) return false;
    if (static_cast<std::size_t>(conference) >= rowCount(ctx.results.traffic)) return false;
    return !contains(ctx.exclude, conference);
}

// The cells of a countable conference. A sparse table that would pass its
// most rows has run out of the memory it was given, as a scan ahead may: the
// hub is then scanned in its turn.
std::array<TrafficCell, 4>& rowOf(TrafficTable& table, int conference) {
    if (table.kept == TrafficRows::Whole) return table.rows[static_cast<std::size_t>(conference)];
    std::uint16_t& place = table.sparseRowOf[static_cast<std::size_t>(conference)];
    if (place == 0) {
        if (table.sparseRows.size() >= table.mostSparseRows) throw std::bad_alloc();
        table.sparseRows.emplace_back(conference, std::array<TrafficCell, 4>{});
        place = static_cast<std::uint16_t>(table.sparseRows.size());
    }
    return table.sparseRows[place - 1u].second;
}

// The last two characters of a number's decimal text, a blank in front of a
// non-negative number as BASIC's STR$ writes it.
void appendLastTwo(std::string& out, int value) {
    // The blank guarantees two characters, so size() - 2 cannot wrap: 7 gives " 7", 15 gives "15"
    // and 123 gives "23".
    std::string text = (value >= 0 ? " " : "") + std::to_string(value);
    out += text.substr(text.size() - 2);
}

}  // namespace

bool addHeld(std::int32_t& counter, std::int64_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(counter) + amount;
    const std::int64_t held =
        std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), kHighestCount);
    counter = static_cast<std::int32_t>(held);
    return held == sum;
}

// Kept on purpose, as the digits have always been made: only values below 10
// get their "0", so a negative value read from a damaged line gives "0-5".
void appendTwoDigits(std::string& out, int value) {
    if (value < 10) out += '0';
    out += std::to_string(value);
}

void createTrafficTable(TrafficTable& table, std::int32_t maxConference) {
    table.maxConference = maxConference;
    // A negative maximum still gets one row, though countable then refuses every conference. The
    // cast comes before the + 1, so the highest 32-bit maximum does not overflow. Assigning also
    // clears earlier counts.
    table.rows.assign(static_cast<std::size_t>(std::max<std::int32_t>(maxConference, 0)) + 1, {});
}

void countImported(const ScanContext& ctx, int column, int conference, std::int32_t count) {
    if (!validColumn(column) || !countable(ctx, conference)) return;
    ScanResults& results = ctx.results;
    noteHeldCount(results, count);
    addTo(results, rowOf(results.traffic, conference)[slot(column)].in, count);
    addTo(results, results.dailyTotals[slot(column)].in, count);
}

void countExported(const ScanContext& ctx, int column, int conference, std::int32_t count) {
    if (!validColumn(column) || !countable(ctx, conference)) return;
    ScanResults& results = ctx.results;
    noteHeldCount(results, count);
    addTo(results, rowOf(results.traffic, conference)[slot(column)].out, count);
    addTo(results, results.dailyTotals[slot(column)].out, count);
}

void countAutoResponse(const ScanContext& ctx, int column) {
    if (!validColumn(column)) return;
    ScanResults& results = ctx.results;
    addTo(results, results.autoResponseCounts[slot(column)], 1);
    // Counted as one message in and one out, with no conference row; the daily totals can
    // therefore exceed the sum of the rows.
    addTo(results, results.dailyTotals[slot(column)].in, 1);
    addTo(results, results.dailyTotals[slot(column)].out, 1);
    results.autoResponseSeen = true;
}

void countForwarded(const ScanContext& ctx, int column) {
    if (!validColumn(column)) return;
    ScanResults& results = ctx.results;
    addTo(results, results.forwardedCounts[slot(column)], 1);
    addTo(results, results.dailyTotals[slot(column)].in, 1);
    addTo(results, results.dailyTotals[slot(column)].out, 1);
    results.forwardedSeen = true;
}

void recordTransferDate(const ScanContext& ctx, std::string_view dateText) {
    fileTransferDate(ctx.results.latestDates, roundedValue(dateText));
}

// Since the dates are in descending order with empty slots (0) last, an equal date is met before
// any older one, which keeps duplicates out. Filing 000101 into 000102, 991231, 0, 0 gives 000102,
// 000101, 991231, 0. A date older than four filled slots is dropped.
void fileTransferDate(std::array<std::int32_t, 4>& dates, std::int32_t n) {
    if (!isRealYymmdd(n)) return;
    const std::int32_t key = centuryOrdered(n);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        if (dates[i] == n) return;
        if (dates[i] == 0 || centuryOrdered(dates[i]) < key) {
            // Shifts from the far end so that no date is overwritten before it has moved.
            for (std::size_t j = dates.size() - 1; j > i; --j) dates[j] = dates[j - 1];
            dates[i] = n;
            return;
        }
    }
}

std::string columnDateFirstForm(std::int32_t latestDate) {
    if (latestDate == 0) return "0";
    // Negated in 64 bits because the lowest 32-bit value has no positive 32-bit counterpart.
    std::string digits = std::to_string(latestDate < 0 ? -static_cast<std::int64_t>(latestDate)
                                                       : static_cast<std::int64_t>(latestDate));
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return digits;
}

std::string columnDateSecondForm(std::string_view firstForm) {
    if (!isDated(firstForm)) return " - - - -";
    std::string out;
    out.reserve(8);
    out.append(firstForm.substr(2, 2));
    out += '-';
    out.append(firstForm.substr(4, 2));
    out += '-';
    out.append(firstForm.substr(0, 2));
    return out;
}

ColumnKeys buildColumnKeys(const std::array<std::string, 4>& columnDates, DateStyle style) {
    ColumnKeys keys;
    for (std::size_t c = 0; c < columnDates.size(); ++c) {
        std::string_view date = columnDates[c];
        if (!isDated(date)) {
            // The key must not be empty, since an empty text is found in every line and would
            // match them all.
            keys[c] = std::string(kUndatedKey);
            continue;
        }
        // For 960415 the keys are "04-15", "04/15" or "15 Apr 1996"; the first two carry no year.
        std::string_view yy = date.substr(0, 2), mm = date.substr(2, 2), dd = date.substr(4, 2);
        std::string& key = keys[c];
        switch (style) {
            case DateStyle::Dash:
                key.append(mm).append("-").append(dd);
                break;
            case DateStyle::Slash:
                key.append(mm).append("/").append(dd);
                break;
            case DateStyle::DayMonthYear: {
                appendTwoDigits(key, roundedValue(dd));
                key += ' ';
                key.append(monthName(roundedValue(mm)));
                key += ' ';
                key += std::to_string(fullYear(roundedValue(yy)));
                break;
            }
        }
    }
    return keys;
}

platform::MonthDays columnMonthDays(const std::array<std::string, 4>& columnDates) {
    platform::MonthDays dates;
    for (const std::string& date : columnDates) {
        if (!isDated(date)) {
            dates.addUndatedKey();
            continue;
        }
        dates.add(roundedValue(std::string_view(date).substr(2, 2)),
                  roundedValue(std::string_view(date).substr(4, 2)));
    }
    return dates;
}

int matchColumn(std::string_view line, const ColumnKeys& keys) {
    // The dash and slash keys ("04-15", "04/15") are five characters with
    // their separator in the middle: one walk over the separators in the line
    // tests them all at once. Any other key is searched for on its own.
    constexpr std::size_t kLength = 5, kSeparatorAt = 2;
    char separator = 0;
    for (const auto& key : keys)
        if (key.size() == kLength) separator = key[kSeparatorAt];
    std::array<bool, 4> walked{}, found{};
    if (separator == '-' || separator == '/') {
        for (std::size_t c = 0; c < keys.size(); ++c)
            walked[c] = keys[c].size() == kLength && keys[c][kSeparatorAt] == separator;
        // Starting at the third character keeps at - kSeparatorAt from going below zero.
        for (std::size_t at = line.find(separator, kSeparatorAt); at != std::string_view::npos;
             at = line.find(separator, at + 1)) {
            const std::size_t start = at - kSeparatorAt;
            if (start + kLength > line.size()) break;
            for (std::size_t c = 0; c < keys.size(); ++c)
                if (walked[c] && !found[c] && line.compare(start, kLength, keys[c]) == 0)
                    found[c] = true;
            // Only column 1 can end the walk early. With keys "04-14" and "04-15", the line "04-15
            // 04-14" meets column 2 first, yet the answer is 1.
            if (found[0]) return 1;
        }
    }
    for (std::size_t c = 0; c < keys.size(); ++c) {
        if (!walked[c]) found[c] = line.find(keys[c]) != std::string_view::npos;
        if (found[c]) return static_cast<int>(c) + 1;
    }
    return 0;
}

std::string normaliseClock(std::string_view timeText, ClockStyle style) {
    int hour = roundedValue(timeText.substr(0, 2));
    // The size test comes first because substr throws when its start lies beyond the end; a text
    // too short for minutes gives 0.
    int minute = timeText.size() > 3 ? roundedValue(timeText.substr(3, 2)) : 0;
    if (style == ClockStyle::TwelveHour) {
        if (timeText.find("pm") != std::string_view::npos) {
            // "12:05pm" goes to 24 and back to 12, "03:07pm" becomes 15:07, and 12:05 without "pm"
            // becomes 00:05.
            hour += 12;
            if (hour == 24) hour = 12;
        } else if (hour == 12) {
            hour = 0;
        }
    }
    std::string out;
    appendLastTwo(out, hour);
    out += ':';
    appendLastTwo(out, minute);
    // One-digit parts arrive as " 3: 7"; the blanks can stand only in the tens places, within the
    // first four characters, and become "03:07".
    for (std::size_t i = 0; i < 4 && i < out.size(); ++i)
        if (out[i] == ' ') out[i] = '0';
    return out;
}

std::int16_t conferenceValue(std::string_view text) {
    std::int32_t value = roundedValue(text);
    // Held before narrowing, as 65537 would otherwise wrap to conference 1; it becomes 32767
    // instead.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace kestral::scan
