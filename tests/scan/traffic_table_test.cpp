/*
 * Tests the functions the log readers share, in the order their results are used. Transfer dates
 * are filed as the four newest, turned into column texts and then into search keys, and a key
 * found in a log line gives the column in which messages are counted. Clock and conference texts
 * are parsed on the side. Columns are numbered from 1 in calls and results, with 0 for no match,
 * while the arrays behind them start at 0.
 */
#include "scan/traffic_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/scan_fixture.h"

namespace kestral::scan {
namespace {

using testsupport::forScan;
using testsupport::ScanWorld;

using Dates = std::array<std::int32_t, 4>;

// Both ends count as conferences, so the default of 10 gives 11 rows.
ScanWorld contextWithTable(std::int32_t maxConference = 10) {
    ScanWorld ctx;
    createTrafficTable(ctx.results.traffic, maxConference);
    return ctx;
}

// The four slots stay sorted, and a new date moves the older ones down: 960417 goes in after
// 960418, and 960414 falls off the end. Sorting by the plain number would be wrong across the
// century, since 050415 is stored as 50415 and still ranks above 991231. A short text can pass the
// date test: "0415" becomes 415, which is year 00, month 04, day 15.
TEST(RecordTransferDate, FilesDistinctDatesNewestFirst) {
    struct Case {
        const char* name;
        Dates before;
        std::vector<std::string> filed;
        Dates after;
    } cases[] = {
        {"duplicates kept once",
         {},
         {"960415", "960416", "960416", "960414"},
         {960416, 960415, 960414, 0}},
        {"inserted in the middle",
         {960420, 960418, 960416, 960414},
         {"960417"},
         {960420, 960418, 960417, 960416}},
        {"older than all four is dropped",
         {960420, 960418, 960416, 960414},
         {"960401"},
         {960420, 960418, 960416, 960414}},
        {"pushes the oldest out",
         {960420, 960418, 960416, 960414},
         {"960415"},
         {960420, 960418, 960416, 960415}},
        {"fills the empty last slot",
         {960418, 960416, 960414, 0},
         {"960410"},
         {960418, 960416, 960414, 960410}},
        {"empty text files nothing", {}, {""}, {}},
        // Years 00 to 95 come after 96 to 99.
        {"century window",
         {},
         {"991231", "050415", "960101", "000101"},
         {50415, 101, 991231, 960101}},
        {"95 is the newest year", {}, {"951231", "961231"}, {951231, 961231, 0, 0}},
        // Only real yymmdd values are filed.
        {"month 13", {}, {"961315"}, {}},
        {"month 00", {}, {"960015"}, {}},
        {"day 00", {}, {"960400"}, {}},
        {"day 32", {}, {"960432"}, {}},
        {"seven digits", {}, {"1960415"}, {}},
        {"negative", {}, {"-960415"}, {}},
        {"day 31 and month 12 are real", {}, {"961231", "960131"}, {961231, 960131, 0, 0}},
        {"rounded before the test", {}, {"960415.4"}, {960415, 0, 0, 0}},
        {"short text reads as a small number", {}, {"0415"}, {415, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        ScanWorld ctx = contextWithTable();
        ctx.results.latestDates = c.before;
        for (const auto& d : c.filed) recordTransferDate(forScan(ctx), d);
        EXPECT_EQ(ctx.results.latestDates, c.after) << c.name;
    }
}

// Leading zeros are put back, so 101 becomes "000101". An empty slot gives the single character
// "0", and the second form answers any text that is not six characters long with the dashes.
TEST(ColumnDateForms, FirstFormIsSixDigitsAndSecondFormIsMonthDayYear) {
    struct Case {
        std::int32_t latest;
        const char* first;
        const char* second;
    } cases[] = {
        {960415, "960415", "04-15-96"}, {940315, "940315", "03-15-94"},
        {50415, "050415", "04-15-05"},  {101, "000101", "01-01-00"},
        {0, "0", " - - - -"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(columnDateFirstForm(c.latest), c.first) << c.latest;
        EXPECT_EQ(columnDateSecondForm(c.first), c.second) << c.latest;
    }
    EXPECT_EQ(columnDateSecondForm("12345"), " - - - -");
    EXPECT_EQ(columnDateSecondForm("1234567"), " - - - -");
}

// Dash and slash keys leave out the year, so 960415 and 050415 get the same key. The third style
// writes it in full, with 96 to 99 in the 1900s and 00 to 95 in the 2000s, which makes 951201 a
// day in 2095.
TEST(BuildColumnKeys, ThreeStylesAndUndatedColumns) {
    std::array<std::string, 4> dates = {"960415", "951201", "050415", "0"};
    const std::string undated(4, '\xFD');
    struct Case {
        DateStyle style;
        ColumnKeys keys;
    } cases[] = {
        {DateStyle::Dash, {"04-15", "12-01", "04-15", undated}},
        {DateStyle::Slash, {"04/15", "12/01", "04/15", undated}},
        {DateStyle::DayMonthYear, {"15 Apr 1996", "01 Dec 2095", "15 Apr 2005", undated}},
    };
    for (const auto& c : cases) EXPECT_EQ(buildColumnKeys(dates, c.style), c.keys);

    // A text of any other length is undated too.
    std::array<std::string, 4> odd = {"50415", "9604150", "", "0"};
    for (const auto& key : buildColumnKeys(odd, DateStyle::Slash)) EXPECT_EQ(key, undated);
}

TEST(BuildColumnKeys, ReadsTheContextsColumnDates) {
    ScanWorld ctx;
    ctx.results.columnDate = {"961231", "961230", "0", "0"};
    ColumnKeys keys = buildColumnKeys(ctx.results.columnDate, DateStyle::Slash);
    EXPECT_EQ(keys[0], "12/31");
    EXPECT_EQ(keys[1], "12/30");
}

// Keys are tried in column order, not in the order they stand in the line, so "04/13 then 04/15"
// gives 1. In "04/04/15" the first try fails at the fourth character, and the search must start
// again inside the part already matched to find 04/15 at position 4.
TEST(MatchColumn, FirstKeyFoundAnywhereInTheLineWins) {
    ColumnKeys keys = {"04/15", "04/14", "04/13", std::string(4, '\xFD')};
    struct Case {
        const char* line;
        int column;
    } cases[] = {
        {"Started 04/15/96 10:00", 1},
        {"04/14", 2},
        {"x 04/13", 3},
        {"both 04/13 and 04/14", 2},
        {"04-15 04.15 4/15", 0},
        {"", 0},
        {"04/1", 0},
        {"04/04/15", 1},
        {"/04/13/", 3},
        {"04/13 then 04/15", 1},
        {"\xFD\xFD\xFD\xFD", 4},
        {"4/15 04/1", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(matchColumn(c.line, keys), c.column) << c.line;
}

// The undated second column does not stop the search from reaching column 3. Separators and the
// length of the year must agree with the key: slashes do not match a dash key, and "14 Apr 96"
// does not match "14 Apr 1996".
TEST(MatchColumn, DashAndDayMonthYearKeys) {
    struct Case {
        ColumnKeys keys;
        const char* line;
        int column;
    } cases[] = {
        {{"04-15", std::string(4, '\xFD'), "04-13", "04-12"}, "TNET started 04-13-1996", 3},
        {{"04-15", std::string(4, '\xFD'), "04-13", "04-12"}, "TNET started 04/15/1996", 0},
        {{"15 Apr 1996", "14 Apr 1996", "13 Apr 1996", "12 Apr 1996"},
         "----------  Sun 14 Apr 1996",
         2},
        {{"15 Apr 1996", "14 Apr 1996", "13 Apr 1996", "12 Apr 1996"}, "--  14 Apr 96", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(matchColumn(c.line, c.keys), c.column) << c.line;
}

// In the twelve-hour style pm adds 12 except to 12 itself, so 9:05pm is 21:05 and 12:30pm stays.
// An hour of 12 without pm becomes 00, even with no suffix at all. The other style ignores the
// suffix. Missing or blank parts read as 0, and both parts are padded to two digits.
TEST(NormaliseClock, TwelveAndTwentyFourHourTexts) {
    struct Case {
        const char* text;
        ClockStyle style;
        const char* clock;
    } cases[] = {
        {" 9:05pm", ClockStyle::TwelveHour, "21:05"},
        {"12:30pm", ClockStyle::TwelveHour, "12:30"},
        {"12:30am", ClockStyle::TwelveHour, "00:30"},
        {"12:05", ClockStyle::TwelveHour, "00:05"},
        {" 9:05am", ClockStyle::TwelveHour, "09:05"},
        {"11:59pm", ClockStyle::TwelveHour, "23:59"},
        {" 7:05", ClockStyle::TwentyFourHour, "07:05"},
        {"23:59", ClockStyle::TwentyFourHour, "23:59"},
        {"12:05pm", ClockStyle::TwentyFourHour, "12:05"},
        {"7: 5", ClockStyle::TwentyFourHour, "07:05"},
        {"", ClockStyle::TwentyFourHour, "00:00"},
        {"10", ClockStyle::TwentyFourHour, "10:00"},
        {"  :  ", ClockStyle::TwelveHour, "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(normaliseClock(c.text, c.style), c.clock) << c.text;
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values past 16 bits stop at the
// limit; wrapping would turn 70000 into 4464, which looks like a real conference number.
TEST(ConferenceValue, LeadingNumberRoundedHalfToEven) {
    struct Case {
        const char* text;
        std::int16_t value;
    } cases[] = {
        {"12", 12}, {"  7 Name", 7}, {"2.5", 2},       {"3.5", 4},
        {"abc", 0}, {"-3", -3},      {"70000", 32767}, {"-70000", -32768},
    };
    for (const auto& c : cases) EXPECT_EQ(conferenceValue(c.text), c.value) << c.text;
}

// Conferences 0 and 10 are the ends of the table and count; 11 and -1 are dropped with their 50
// each. Conference 4 is excluded in both directions. The daily totals take only what reached a
// cell, so column 1 has 1 + 2 = 3.
TEST(CountOperations, ImportedAndExportedRespectRangeAndExcludeSet) {
    ScanWorld ctx = contextWithTable(10);
    insert(ctx.config.exclude, 4);
    struct Call {
        bool imported;
        int column, conference;
        std::int32_t count;
    } calls[] = {
        {true, 2, 5, 12}, {true, 2, 5, 3},       {false, 2, 5, 7},  {true, 1, 0, 1},
        {true, 1, 10, 2}, {true, 1, 11, 50},     {true, 1, -1, 50}, {false, 3, 4, 9},
        {true, 3, 4, 9},  {false, 4, 10, 40000},
    };
    for (const auto& c : calls) {
        if (c.imported)
            countImported(forScan(ctx), c.column, c.conference, c.count);
        else
            countExported(forScan(ctx), c.column, c.conference, c.count);
    }
    const auto& rows = ctx.results.traffic.rows;
    EXPECT_EQ(rows[5][1].in, 15);
    EXPECT_EQ(rows[5][1].out, 7);
    EXPECT_EQ(rows[0][0].in, 1);
    EXPECT_EQ(rows[10][0].in, 2);
    EXPECT_EQ(rows[4][2].in, 0);
    EXPECT_EQ(rows[4][2].out, 0);
    // Sent counts beyond 16 bits stay positive.
    EXPECT_EQ(rows[10][3].out, 40000);
    EXPECT_EQ(ctx.results.dailyTotals[0].in, 3);
    EXPECT_EQ(ctx.results.dailyTotals[1].in, 15);
    EXPECT_EQ(ctx.results.dailyTotals[1].out, 7);
    EXPECT_EQ(ctx.results.dailyTotals[2].in, 0);
    EXPECT_EQ(ctx.results.dailyTotals[2].out, 0);
    EXPECT_EQ(ctx.results.dailyTotals[3].out, 40000);
}

// The first call fills the counter to the 32-bit maximum, and the 10 after it must change nothing.
// The daily total needs the same limit as the cell, because signed overflow is undefined in C++.
TEST(CountOperations, CountersHoldAtTheirEndsInsteadOfWrapping) {
    ScanWorld ctx = contextWithTable(1);
    countImported(forScan(ctx), 1, 1, 2147483647);
    countImported(forScan(ctx), 1, 1, 10);
    EXPECT_EQ(ctx.results.traffic.rows[1][0].in, 2147483647);
    EXPECT_EQ(ctx.results.dailyTotals[0].in, 2147483647);
}

// These two calls name a column but no conference, so excluding every conference cannot hold them
// back. Each call adds one to both in and out of the day, which is why two auto responses give 2
// and 2 in column 1.
TEST(CountOperations, AutoResponsesAndForwardsCountBothTotalsWhateverIsExcluded) {
    ScanWorld ctx = contextWithTable(3);
    for (int c = 0; c <= 3; ++c) insert(ctx.config.exclude, c);
    countAutoResponse(forScan(ctx), 1);
    countAutoResponse(forScan(ctx), 1);
    EXPECT_TRUE(ctx.results.autoResponseSeen);
    // Checked before the first forward is counted, to show that auto responses do not set the
    // other flag.
    EXPECT_FALSE(ctx.results.forwardedSeen);
    countForwarded(forScan(ctx), 3);
    EXPECT_TRUE(ctx.results.forwardedSeen);
    EXPECT_EQ(ctx.results.autoResponseCounts[0], 2);
    EXPECT_EQ(ctx.results.forwardedCounts[2], 1);
    EXPECT_EQ(ctx.results.dailyTotals[0].in, 2);
    EXPECT_EQ(ctx.results.dailyTotals[0].out, 2);
    EXPECT_EQ(ctx.results.dailyTotals[2].in, 1);
    EXPECT_EQ(ctx.results.dailyTotals[2].out, 1);
}

}  // namespace
}  // namespace kestral::scan
