#pragma once
// The traffic table and the helpers every log scanner shares: counting
// messages into the table and the daily totals, filing transfer dates into the
// four latest dates, the column dates and their keys, clock times and
// conference numbers.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/log_index.h"
#include "scan/scan_context.h"
#include "shared/scan_results.h"

namespace kestral::scan {

// Creates the table with rows 0 to maxConference, columns 1 to 4, all 0.
void createTrafficTable(TrafficTable& table, std::int32_t maxConference);

// Received and sent messages of a conference in a column (1..4). A conference
// outside 0 to the maximum, or in the exclude set, gets nothing; otherwise the
// cell and the column's daily total grow by count.
void countImported(const ScanContext& ctx, int column, int conference, std::int32_t count);
void countExported(const ScanContext& ctx, int column, int conference, std::int32_t count);

// One automated information response, or one message forwarded to a downline
// node: its own counter and both daily totals of the column grow by one,
// whatever the exclude set holds.
void countAutoResponse(const ScanContext& ctx, int column);
void countForwarded(const ScanContext& ctx, int column);

// Files a transfer date (a yymmdd text) into the four latest dates: kept in
// descending order by the century window (yy 96-99 are 1996-1999, yy 00-95
// are 2000-2095), no duplicates, the oldest dropped. A value that is not a
// real yymmdd (month 01-12, day 01-31) is not filed; an empty text gives 0.
void recordTransferDate(const ScanContext& ctx, std::string_view dateText);

// The same for a yymmdd value already read; dates holds the four latest dates.
void fileTransferDate(std::array<std::int32_t, 4>& dates, std::int32_t value);

// Adds amount to a counter held at the 32-bit ends; false when the sum was
// beyond them and the counter stopped at an end.
bool addHeld(std::int32_t& counter, std::int64_t amount);

// The column date a latest-dates slot gives for the traffic pass: six digits
// with leading zeros, "0" for an empty slot.
std::string columnDateFirstForm(std::int32_t latestDate);

// The column date as the bulletins show it: a six-character yymmdd text
// becomes mm-dd-yy, anything else " - - - -".
std::string columnDateSecondForm(std::string_view firstForm);

// A column is dated when its first-form text has six characters.
inline bool isDated(std::string_view columnDate) {
    return columnDate.size() == 6;
}

// How a tool writes dates on the start lines of its runs.
enum class DateStyle {
    Dash,          // 04-15
    Slash,         // 04/15
    DayMonthYear,  // 15 Apr 1996
};

using ColumnKeys = std::array<std::string, 4>;

// What an undated column's key is: four characters of code 253, found in no
// ordinary log line.
inline constexpr std::string_view kUndatedKey = platform::kUndatedColumnKey;

// The four keys a run's start line is matched against, from the first-form
// column dates of the traffic pass.
ColumnKeys buildColumnKeys(const std::array<std::string, 4>& columnDates, DateStyle style);

// The months and days of the dated columns, as the log index keeps the dates
// of run-start lines.
platform::MonthDays columnMonthDays(const std::array<std::string, 4>& columnDates);

// The first column (1..4) whose key occurs anywhere in the line, 0 for none.
int matchColumn(std::string_view line, const ColumnKeys& keys);

// A run's start line dated as one of the columns makes that column the one
// the run's messages count in; false, the column left as it was, for a line
// of no column's date.
inline bool takeRunColumn(const ScanContext& ctx, std::string_view startLine,
                          const ColumnKeys& keys) {
    const int column = matchColumn(startLine, keys);
    if (column == 0) return false;
    ctx.results.column = column;
    return true;
}

// Whether a clock text may carry "pm" and is to be read as 12-hour time.
enum class ClockStyle { TwentyFourHour, TwelveHour };

// A clock text made hh:mm: hour from characters 1-2, minute from 4-5. In
// twelve-hour style a text containing "pm" adds 12 (24 stays 12), and without
// it 12 becomes 0.
std::string normaliseClock(std::string_view timeText, ClockStyle style);

// Appends a day, month or year number to out: its decimal text, with a "0" in
// front of any value below 10 (a year of -5 read from a damaged header gives
// "0-5", as the ViaMail date text has it).
void appendTwoDigits(std::string& out, int value);

// A conference number read from a text: its leading number, rounded half to
// even; values beyond the 16-bit range are held at its ends.
std::int16_t conferenceValue(std::string_view text);

}  // namespace kestral::scan
