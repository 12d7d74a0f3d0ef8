#include "shared/traffic_history.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/cp437.h"
#include "shared/trend_window.h"

namespace kestral {
namespace {

TEST(TrafficHistoryLines, ReadWhatTheyHoldAndNothingElse) {
    struct Case {
        std::string line;
        bool read;
    } cases[] = {
        {"2026-12-19,total,,,212,97", true},
        {"2026-12-19,hub,C:\\TNET\\TNET.LOG,FidoNet,120,40", true},
        {"2024-02-29,conference,9,\"Sysops, \"\"old\"\" and new\",33,12", true},
        {"2026-12-19,total,,,212", false},       // a field missing
        {"2026-12-19,total,,,212,97,1", false},  // one too many
        {"2026-02-29,total,,,1,1", false},       // no such day
        {"26-12-19,total,,,1,1", false},         // a date of another form
        {"2026-12-19,hub,,FidoNet,1,1", false},  // a hub with no key
        {"2026-12-19,node,1,x,1,1", false},      // an unknown kind
        {"2026-12-19,total,,,-1,1", true},       // a damaged log's figure, as the summary shows it
        {"2026-12-19,total,,,+1,1", false},      // no count
        {"2026-12-19,total,,,-,1", false},       // nor this
        {"2026-12-19,total,,,1 ,1", false},      // no count either
        {"2026-12-19,conference,9,\"open,1,1", false},  // a quote never closed
        {"2026-12-19,conference,9,\"a\"b,1,1", false},  // text after a closing quote
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto record = parseHistoryLine(c.line);
        ASSERT_EQ(record.has_value(), c.read);
        if (record) {
            EXPECT_EQ(historyLine(*record), c.line);
        }
    }
    const auto quoted = parseHistoryLine(cases[2].line);
    EXPECT_EQ(quoted->name, "Sysops, \"old\" and new");
    EXPECT_EQ(quoted->date, 20240229);
    EXPECT_EQ(quoted->in, 33);
}

TEST(TrafficHistoryLines, DayNumbersRunOnAcrossMonthsYearsAndLeapDays) {
    EXPECT_EQ(dayNumber(19700101), 0);
    EXPECT_EQ(dayNumber(20000301) - dayNumber(20000228), 2);  // 2000 is a leap year
    EXPECT_EQ(dayNumber(21000301) - dayNumber(21000228), 1);  // 2100 is not
    for (std::int32_t date : {19960101, 19991231, 20240229, 20261231, 20270101})
        EXPECT_EQ(dateOfDay(dayNumber(date)), date) << date;
    EXPECT_EQ(dateOfDay(dayNumber(20261231) + 1), 20270101);
    EXPECT_EQ(isoDate(20270101), "2027-01-01");
}

TEST(TrafficHistoryNames, CodePage437GoesToUtf8AndBack) {
    const std::string name = "Caf\x82 \xDB\xB0 ~";
    EXPECT_EQ(cp437TextUtf8(name), "Caf\xC3\xA9 \xE2\x96\x88\xE2\x96\x91 ~");
    EXPECT_EQ(utf8TextCp437(cp437TextUtf8(name)), name);
    EXPECT_EQ(utf8TextCp437("\xE2\x82\xAC and \xC3"), "? and ?");  // the euro sign, a cut sequence
}

TEST(TrendWindows, KeepOnlyTheDaysUpToTheNewestRead) {
    TrendWindow window;
    window.days = 3;
    auto add = [&](std::int32_t date, HistoryKind kind, std::string key, std::int64_t in) {
        addToTrend(window, HistoryRecord{date, kind, key, "n" + key, in, 1});
    };
    add(20261228, HistoryKind::Total, "", 5);
    add(20261229, HistoryKind::Hub, "A", 7);
    add(20261230, HistoryKind::Hub, "A", 2);
    add(20261230, HistoryKind::Hub, "B", 20);
    add(20261231, HistoryKind::Hub, "A", 4);
    add(20261227, HistoryKind::Hub, "B", 99);  // older than the window: passed over
    EXPECT_EQ(window.byDay.size(), 3u);
    EXPECT_EQ(dateOfDay(firstDayOf(window)), 20261229);
    const auto busiest = busiestOf(window, HistoryKind::Hub, 5);
    ASSERT_EQ(busiest.size(), 2u);
    EXPECT_EQ(busiest[0].key, "B");
    EXPECT_EQ(busiest[0].in, 20);
    EXPECT_EQ(busiest[1].in, 13);
    EXPECT_EQ(busiest[1].out, 3);
    EXPECT_TRUE(busiestOf(window, HistoryKind::Conference, 5).empty());
}

}  // namespace
}  // namespace kestral
