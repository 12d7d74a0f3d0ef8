// The traffic history and the trend bulletin over many nights: kestral run
// night after night on a BBS whose logs grow by a day each night, the run's
// date fixed to each night's morning. The history after the nights, a night
// run again, a damaged line kept, and the trend bulletin against its golden
// bytes in colour and plain, as callers see it, and in a browser; the
// sysop's trend page drawn in a browser.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "shared/cp437.h"
#include "support/golden_files.h"
#include "support/headless_chromium.h"
#include "support/nightly_tree.h"

namespace kestral {
namespace {

namespace fs = std::filesystem;
using testsupport::BbsTree;
using testsupport::RunOptions;
using testsupport::RunResult;

const fs::path kTrendGolden = testsupport::kGoldenFolder / "trend";

// The history the nights 0 to nights - 1 leave, made from the logs' counts.
std::string expectedHistory(int nights) {
    const auto& names = testsupport::nightlyConferenceNames();
    std::string text = std::string(kHistoryHeader) + "\r\n";
    for (int night = 0; night < nights; ++night) {
        const std::string date = isoDate(testsupport::dateOfNight(night));
        std::string hubs, conferences;
        std::int64_t in = 0, out = 0;
        for (const auto& hub : testsupport::nightlyHubs()) {
            std::int64_t hubIn = 0, hubOut = 0;
            for (int c : hub.conferences) {
                hubIn += testsupport::importedOn(night, c);
                hubOut += testsupport::exportedOn(night, c);
            }
            std::string name = hub.network;
            if (name.find(',') != std::string::npos) {
                name = std::regex_replace(name, std::regex("\""), "\"\"");
                name = "\"" + name + "\"";
            }
            hubs += date + ",hub,C:\\" + hub.folder + "\\WCECHO.LOG," + name + "," +
                    std::to_string(hubIn) + "," + std::to_string(hubOut) + "\r\n";
            in += hubIn;
            out += hubOut;
        }
        for (int c = 2; c <= 8; ++c)
            conferences += date + ",conference," + std::to_string(c) + "," +
                           cp437TextUtf8(names[static_cast<std::size_t>(c)]) + "," +
                           std::to_string(testsupport::importedOn(night, c)) + "," +
                           std::to_string(testsupport::exportedOn(night, c)) + "\r\n";
        text += date + ",total,,," + std::to_string(in) + "," + std::to_string(out) + "\r\n" +
                hubs + conferences;
    }
    return text;
}

RunResult runNight(const BbsTree& tree, int night) {
    testsupport::addNight(tree, night);
    return testsupport::runProgram(testsupport::nightlyRun(tree, night));
}

// A tree after its first nights, each run checked.
void runNights(const BbsTree& tree, int nights) {
    testsupport::writeNightlyBbs(tree);
    for (int night = 0; night < nights; ++night) {
        const RunResult result = runNight(tree, night);
        ASSERT_EQ(result.status, 0) << "night " << night << "\n" << result.transcript();
        ASSERT_EQ(result.err, "") << "night " << night;
    }
}

TEST(TrafficHistory, GrowsByANightAndKeepsTheDatesTheLogsNoLongerShow) {
    BbsTree tree("nights");
    testsupport::writeNightlyBbs(tree);
    for (int night = 0; night < 6; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        const RunResult result = runNight(tree, night);
        ASSERT_EQ(result.status, 0) << result.transcript();
        EXPECT_EQ(tree.read("WC/KESTRAL.HIS"), expectedHistory(night + 1));
    }
    // The same night again, on one thread: the same four dates counted the same.
    const std::string before = tree.read("WC/KESTRAL.HIS");
    RunOptions oneThread = testsupport::nightlyRun(tree, 5);
    oneThread.env.push_back("KESTRAL_THREADS=1");
    const RunResult again = testsupport::runProgram(oneThread);
    ASSERT_EQ(again.status, 0) << again.transcript();
    EXPECT_EQ(tree.read("WC/KESTRAL.HIS"), before);
}

TEST(TrafficHistory, CorrectsTheDatesItCountsAgain) {
    BbsTree tree("corrected");
    ASSERT_NO_FATAL_FAILURE(runNights(tree, 5));
    // A hand edit of a recent date, and an old one: the recent date is
    // counted again from the logs, the old one is the history's own.
    std::string history = tree.read("WC/KESTRAL.HIS");
    const std::string recent = isoDate(testsupport::dateOfNight(4)) + ",total,,,";
    const std::string old = isoDate(testsupport::dateOfNight(0)) + ",total,,,";
    history.replace(history.find(recent), recent.size(), recent + "9");
    history.replace(history.find(old), old.size(), old + "9");
    tree.write("WC/KESTRAL.HIS", history);
    const RunResult result = testsupport::runProgram(testsupport::nightlyRun(tree, 4));
    ASSERT_EQ(result.status, 0) << result.transcript();
    std::string expected = expectedHistory(5);
    expected.replace(expected.find(old), old.size(), old + "9");
    EXPECT_EQ(tree.read("WC/KESTRAL.HIS"), expected);
}

TEST(TrafficHistory, KeepsADamagedLineWhereItStoodAndNamesIt) {
    BbsTree tree("damaged");
    ASSERT_NO_FATAL_FAILURE(runNights(tree, 3));
    std::string history = tree.read("WC/KESTRAL.HIS");
    // After the first night's records: a note a sysop typed, a record cut short.
    const std::string secondNight = isoDate(testsupport::dateOfNight(1)) + ",total";
    const std::string damaged = "checked by hand, all fine\r\n" +
                                isoDate(testsupport::dateOfNight(0)) + ",hub,C:\\X.LOG\r\n";
    history.insert(history.find(secondNight), damaged);
    tree.write("WC/KESTRAL.HIS", history);

    const RunResult result = runNight(tree, 3);
    ASSERT_EQ(result.status, 0) << result.transcript();
    std::string expected = expectedHistory(4);
    expected.insert(expected.find(secondNight), damaged);
    EXPECT_EQ(tree.read("WC/KESTRAL.HIS"), expected);
    const std::string line = std::to_string(1 + 1 + 2 + 7 + 1);  // header, first night, then
    // The host's own form of the name: "\\" between its components on Windows.
    const std::string host = tree.path("WC/KESTRAL.HIS").make_preferred().string();
    EXPECT_EQ(result.err, "kestral: C:\\WC\\KESTRAL.HIS (" + host + "): lines " + line + ", " +
                              std::to_string(std::stoi(line) + 1) +
                              " cannot be read; kept as they are\n");

    // The configuration test shows the history and the same lines.
    RunOptions check = testsupport::nightlyRun(tree, 3);
    check.args = {"--check"};
    const RunResult report = testsupport::runProgram(check);
    EXPECT_EQ(report.status, 0) << report.transcript();
    const std::string both = "C:\\WC\\KESTRAL.HIS (" + host + ")";
    EXPECT_NE(report.out.find("history\n     " + both + ": found, 40 records, " +
                              isoDate(testsupport::dateOfNight(0)) + " to " +
                              isoDate(testsupport::dateOfNight(3))),
              std::string::npos)
        << report.out;
    EXPECT_NE(report.out.find("warning: " + both + ": lines " + line), std::string::npos)
        << report.out;
}

TEST(TrafficHistory, FirstNightStartsTheHistoryAndTheTrendWaits) {
    BbsTree tree("first");
    ASSERT_NO_FATAL_FAILURE(runNights(tree, 1));
    EXPECT_EQ(tree.read("WC/KESTRAL.HIS"), expectedHistory(1));
    EXPECT_EQ(tree.read("WC/DISP/TREND.TXT"),
              " No traffic trend yet: the history holds fewer than two dates.\r\n");
    EXPECT_EQ(tree.read("WC/DISP/TREND.BBS"),
              "@CLS@@07@\r\n@0B@ No traffic trend yet: the history holds fewer than two dates.\r\n"
              "@PAUSE@\r\n");
}

// Writes the run's files over the golden ones instead of comparing, with
// make golden.
void expectGolden(const std::string& name, const std::string& actual) {
    if (testsupport::writingGolden())
        return testsupport::writeGoldenFile(kTrendGolden / name, actual);
    EXPECT_EQ(actual, testsupport::readFile(kTrendGolden / name)) << name;
}

TEST(TrendBulletin, ThirtyNightsDrawnInColourAndPlain) {
    BbsTree tree("thirty");
    ASSERT_NO_FATAL_FAILURE(runNights(tree, 32));  // two nights beyond the window
    const std::string colour = tree.read("WC/DISP/TREND.BBS");
    const std::string plain = tree.read("WC/DISP/TREND.TXT");
    expectGolden("TREND.BBS", colour);
    expectGolden("TREND.TXT", plain);
    expectGolden("KESTRAL.HIS", tree.read("WC/KESTRAL.HIS"));

    // A caller's screen: at most 23 rows of at most 79 columns; plain text
    // is ASCII.
    const std::vector<std::string> rows = testsupport::splitLines(plain);
    EXPECT_LE(rows.size(), 23u);
    for (const std::string& row : rows) {
        EXPECT_LE(row.size(), 79u) << row;
        for (char c : row) EXPECT_TRUE(c >= 32 && c < 127) << row;
    }

    // As kestral-view shows them.
    for (const char* name : {"TREND.BBS", "TREND.TXT"}) {
        RunOptions view;
        view.args = {tree.path(std::string("WC/DISP/") + name).string()};
        const RunResult shown = testsupport::runExecutable(KESTRAL_VIEW_BINARY, view);
        EXPECT_EQ(shown.status, 0) << shown.transcript();
        expectGolden(std::string(name) + ".txt", shown.out);
    }
}

// ---- In a browser ----------------------------------------------------------

// The page's screenshot, and a blank page's, in bytes: a uniform picture
// compresses to almost nothing, charts and text do not.
void expectDrawn(const BbsTree& tree, const std::string& html, const std::string& tag) {
    tree.write(tag + ".html", html);
    tree.write(tag + "-blank.html", html.substr(0, html.find("<body>") + 6) + "</body></html>\n");
    const std::string page = testsupport::chromiumScreenshot(tree, tree.path(tag + ".html"), tag);
    const std::string blank =
        testsupport::chromiumScreenshot(tree, tree.path(tag + "-blank.html"), tag + "-blank");
    ASSERT_GT(blank.size(), 0u);
    EXPECT_GT(page.size(), 4 * blank.size()) << tag << " looks blank";
}

TEST(TrendInABrowser, TheBulletinsPageShowsTheChart) {
    if (testsupport::chromiumMissing())
        GTEST_SKIP() << "no /usr/bin/chromium: the pages are not rendered";
    BbsTree tree("bulletin-page");
    ASSERT_NO_FATAL_FAILURE(runNights(tree, 30));
    RunOptions view;
    view.args = {"--html", tree.path("WC/DISP/TREND.BBS").string()};
    const RunResult page = testsupport::runExecutable(KESTRAL_VIEW_BINARY, view);
    ASSERT_EQ(page.status, 0) << page.transcript();
    expectDrawn(tree, page.out, "trend-bulletin");
}

TEST(TrendInABrowser, TheSysopsPageHasAChartOfBothSeriesPerNetwork) {
    if (testsupport::chromiumMissing())
        GTEST_SKIP() << "no /usr/bin/chromium: the pages are not rendered";
    BbsTree tree("sysop-page");
    ASSERT_NO_FATAL_FAILURE(runNights(tree, 30));
    RunOptions view;
    view.args = {"--trend", tree.path("WC/KESTRAL.HIS").string(), "--days", "30"};
    const RunResult page = testsupport::runExecutable(KESTRAL_VIEW_BINARY, view);
    ASSERT_EQ(page.status, 0) << page.transcript();
    expectDrawn(tree, page.out, "trend-page");

    // The page as the browser built it: a chart for each network, each with
    // its in and its out drawn over the 30 days.
    tree.write("dom.html", page.out);
    const std::string dom = testsupport::chromiumDom(tree, tree.path("dom.html"), "dom");
    const std::regex chart("<svg class=\"chart\"");
    const std::regex series("<polyline class=\"series (in|out)\"[^>]*points=\"([^\"]*)\"");
    EXPECT_EQ(std::distance(std::sregex_iterator(dom.begin(), dom.end(), chart), {}),
              static_cast<long>(testsupport::nightlyHubs().size()));
    long drawn = 0;
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), series);
         it != std::sregex_iterator(); ++it) {
        const std::string points = (*it)[2];
        EXPECT_EQ(std::count(points.begin(), points.end(), ','), 30) << points;
        ++drawn;
    }
    EXPECT_EQ(drawn, 2 * static_cast<long>(testsupport::nightlyHubs().size()));
    for (const auto& hub : testsupport::nightlyHubs()) {
        const std::string& escaped = hub.network;
        EXPECT_NE(dom.find(escaped), std::string::npos) << hub.network;
    }
}

}  // namespace
}  // namespace kestral
