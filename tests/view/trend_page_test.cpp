/*
 * Checks how the trend page's arguments are read and what page comes out of a traffic history. The
 * histories are CSV text in string streams, read by renderTrendPage together with a name and a
 * number of days; the returned HTML is then searched for pieces, and the count of damaged lines
 * compared.
 */
#include "view/trend_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "view/view_options.h"

namespace kestral::view {
namespace {

// Without --days the period is 30 days. The cases refuse 0 and 3661, a number with a suffix,
// --days without --trend, and an option standing where the history's name belongs.
TEST(TrendArguments, ReadTheHistoryAndTheDays) {
    struct Case {
        std::vector<std::string> args;
        ViewCommand command;
        int days;
    } cases[] = {
        {{"--trend", "KESTRAL.HIS"}, ViewCommand::Show, 30},
        {{"--trend", "KESTRAL.HIS", "--days", "365"}, ViewCommand::Show, 365},
        {{"--days=7", "--trend", "-"}, ViewCommand::Show, 7},
        {{"--trend", "KESTRAL.HIS", "--days"}, ViewCommand::UsageError, 0},
        {{"--trend", "KESTRAL.HIS", "--days", "0"}, ViewCommand::UsageError, 0},
        {{"--trend", "KESTRAL.HIS", "--days", "3661"}, ViewCommand::UsageError, 0},
        {{"--trend", "KESTRAL.HIS", "--days", "2w"}, ViewCommand::UsageError, 0},
        {{"--days", "7", "BULL5.BBS"}, ViewCommand::UsageError, 0},
        {{"--trend", "--color", "KESTRAL.HIS"}, ViewCommand::UsageError, 0},
        {{"--trend"}, ViewCommand::UsageError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ViewArguments parsed = parseViewArguments(c.args);
        EXPECT_EQ(parsed.command, c.command) << parsed.error;
        // The days given in the refused cases are placeholders and are not compared.
        if (c.command != ViewCommand::Show) continue;
        EXPECT_EQ(parsed.options.output, OutputKind::TrendPage);
        EXPECT_EQ(parsed.options.days, c.days);
    }
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST(TrendPage, DrawsEachNetworkOfThePeriodAndTheBusiestConferences) {
    std::istringstream history(
        "date,kind,key,name,in,out\r\n"
        "2026-10-01,hub,C:\\OLD.LOG,Gone Net,900,900\r\n"  // before the period
        "2026-12-29,total,,,30,6\r\n"
        "2026-12-29,hub,C:\\A.LOG,<A> & Co,20,5\r\n"
        "2026-12-29,hub,C:\\B.LOG,B Net,10,1\r\n"
        "2026-12-29,conference,4,Caf\xC3\xA9,25,3\r\n"
        "a line typed by hand\r\n"
        "2026-12-31,total,,,8,2\r\n"
        "2026-12-31,hub,C:\\A.LOG,<A> & Co,8,2\r\n"
        "2026-12-31,conference,4,Caf\xC3\xA9,8,2\r\n"
        "2026-12-31,conference,7,Quiet,1,0\r\n");
    // Seven days ending on the last date in the history, 31 December, start on 25 December, which
    // leaves out the October row.
    const TrendPageResult page = renderTrendPage(history, "KESTRAL.HIS", 7);
    const std::string& html = page.html;
    EXPECT_EQ(page.damagedLines, 1);
    // One chart for each of the two networks with rows in the period, each with a line for in and
    // one for out.
    EXPECT_EQ(occurrences(html, "<svg class=\"chart\""), 2u);
    EXPECT_EQ(occurrences(html, "<polyline class=\"series in\""), 2u);
    EXPECT_EQ(occurrences(html, "<polyline class=\"series out\""), 2u);
    EXPECT_EQ(html.find("Gone Net"), std::string::npos);
    EXPECT_NE(html.find("<h2>&lt;A&gt; &amp; Co</h2>"), std::string::npos);
    // The sums come from the two total rows: 30 + 8 in and 6 + 2 out.
    EXPECT_NE(html.find("2026-12-25 to 2026-12-31: 38 messages in, 8 out"), std::string::npos);
    // Busiest first: conference 4 before 7.
    EXPECT_LT(html.find("Caf\xC3\xA9"), html.find("Quiet"));
    // Nothing the page would fetch.
    for (const char* outside : {"<script", "<link", "src=", "url(", "@import"})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

// A history of nothing but its header still gives a page, and the header does not count as
// damaged.
TEST(TrendPage, SaysSoWhenTheHistoryHoldsNoTraffic) {
    std::istringstream history("date,kind,key,name,in,out\r\n");
    const TrendPageResult page = renderTrendPage(history, "KESTRAL.HIS", 30);
    EXPECT_NE(page.html.find("The history holds no traffic yet."), std::string::npos);
    EXPECT_EQ(page.damagedLines, 0);
}

}  // namespace
}  // namespace kestral::view
