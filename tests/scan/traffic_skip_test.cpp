// The traffic scan passing over the stretches of a log that the transfer-date
// pass's index shows to hold no run of the columns' dates counts exactly what
// the scan reading every line counts: for the demo BBS's log of every mail
// tool, as it is, three times over, with LF line ends and with an over-long
// start line, for column dates of many kinds (the log's own four latest,
// every date its lines name alone and four at a time, dates it never names,
// undated columns), with index chunks of many sizes, down to a few bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/line_reader.h"
#include "scan/mail_tools.h"
#include "shared/text.h"
#include "support/scan_fixture.h"

namespace kestral {
namespace {

namespace fs = std::filesystem;
using testsupport::OpenLog;
using testsupport::ScanWorld;

struct SkipDemoHub {
    std::string log;  // host path
    LogType type = LogType::None;
    std::string id;
};

std::string demoFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The hubs of the demo BBS's configuration, with their logs in the demo tree.
std::vector<SkipDemoHub> skipDemoHubs() {
    const fs::path demo = fs::path(KESTRAL_SOURCE_DIR) / "examples/demo-bbs";
    std::istringstream config(demoFileBytes(demo / "WC/KESTRAL.CFG"));
    std::vector<SkipDemoHub> hubs;
    std::string line;
    while (std::getline(config, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "LOGFILE") {
            std::string path = value.substr(3);  // past "C:\"
            std::replace(path.begin(), path.end(), '\\', '/');
            hubs.push_back({(demo / path).string(), LogType::None, {}});
        } else if (key == "LOGTYPE" && !hubs.empty()) {
            std::string upper = value;
            for (char& c : upper) c = upperAscii(c);
            if (const scan::MailTool* tool = scan::mailToolNamed(upper))
                hubs.back().type = tool->type;
        } else if (key == "HUBID" && !hubs.empty()) {
            hubs.back().id = value;
        }
    }
    return hubs;
}

// The log's texts as the logVariants the test reads.
std::vector<std::pair<std::string, std::string>> logVariants(const std::string& log) {
    std::string lf;
    for (std::size_t i = 0; i < log.size(); ++i)
        if (!(log[i] == '\r' && i + 1 < log.size() && log[i + 1] == '\n')) lf += log[i];
    // A start line of every tool's kind, longer than any line a reader
    // keeps, dated as the log's own runs may be.
    std::string longLine = "------ Started  TNET started  Start Time  04/15/96 15 Apr 1996 ";
    longLine += " Starting  starting ";
    longLine.append(70000, 'x');
    longLine += " 04/14 04-13 starting\r\n";
    return {{"as it is", log},
            {"three times over", log + log + log},
            {"LF line ends", lf},
            {"an over-long start line",
             log.substr(0, log.size() / 2) + longLine + log.substr(log.size() / 2)}};
}

// Every date a log's lines name, as yymmdd (the year 1996 where a line names none).
std::vector<std::int32_t> datesTheLogNames(const std::string& log) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::set<std::int32_t> dates;
    const std::regex numeric(R"(([01]\d)[-/]([0-3]\d)(?:[-/](\d\d))?)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), numeric);
         it != std::sregex_iterator(); ++it) {
        const int yy = (*it)[3].matched ? std::stoi((*it)[3]) : 96;
        dates.insert(yy * 10000 + std::stoi((*it)[1]) * 100 + std::stoi((*it)[2]));
    }
    const std::regex named(R"(([0-3]\d) ([A-Z][a-z][a-z]) (\d\d\d\d))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), named);
         it != std::sregex_iterator(); ++it)
        for (int m = 0; m < 12; ++m)
            if ((*it)[2] == kMonths[m])
                dates.insert((std::stoi((*it)[3]) % 100) * 10000 + (m + 1) * 100 +
                             std::stoi((*it)[1]));
    std::vector<std::int32_t> valid;
    for (std::int32_t d : dates) {
        const int month = d / 100 % 100, day = d % 100;
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31) valid.push_back(d);
    }
    std::sort(valid.rbegin(), valid.rend());
    return valid;
}

// The conference names a wcUUCP log goes by, numbered as they first appear.
std::vector<std::string> wcuucpNamesIn(const std::string& log) {
    std::vector<std::string> names;
    const std::regex named(R"(ference ([^\r\n]*))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), named);
         it != std::sregex_iterator(); ++it) {
        const std::string name(trimBlanks((*it)[1].str()));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

ScanWorld skipWorld(const SkipDemoHub& hub, const std::array<std::int32_t, 4>& columns,
                    const std::string& log) {
    ScanWorld ctx = testsupport::trafficContext(40);
    testsupport::setColumns(ctx, columns);
    testsupport::addHub(ctx, hub.type, hub.id);
    ctx.scanState.wcuucpNames = wcuucpNamesIn(log);
    ctx.scanState.wcuucpNamesRead = true;
    ctx.scanState.highestStoredConference = static_cast<int>(ctx.scanState.wcuucpNames.size()) - 1;
    return ctx;
}

// What a traffic scan leaves that a later hub or a bulletin reads.
void expectSameTraffic(const ScanWorld& skipping, const ScanWorld& reading,
                       const std::string& what) {
    EXPECT_EQ(testsupport::nonZeroCells(skipping), testsupport::nonZeroCells(reading)) << what;
    for (std::size_t c = 0; c < 4; ++c) {
        EXPECT_EQ(skipping.results.dailyTotals[c].in, reading.results.dailyTotals[c].in) << what;
        EXPECT_EQ(skipping.results.dailyTotals[c].out, reading.results.dailyTotals[c].out) << what;
    }
    EXPECT_EQ(skipping.results.autoResponseCounts, reading.results.autoResponseCounts) << what;
    EXPECT_EQ(skipping.results.forwardedCounts, reading.results.forwardedCounts) << what;
    EXPECT_EQ(skipping.results.currentConference.value, reading.results.currentConference.value)
        << what;
    EXPECT_EQ(skipping.results.column.value, reading.results.column.value) << what;
    EXPECT_EQ(skipping.results.firstLog, reading.results.firstLog) << what;
    EXPECT_EQ(skipping.results.countHeld, reading.results.countHeld) << what;
}

TEST(TrafficSkip, CountsWhatReadingEveryLineCounts) {
    const std::vector<SkipDemoHub> hubs = skipDemoHubs();
    for (const scan::MailTool& tool : scan::mailTools())
        EXPECT_TRUE(std::any_of(hubs.begin(), hubs.end(),
                                [&](const SkipDemoHub& h) { return h.type == tool.type; }))
            << "the demo BBS has no log of " << tool.name;
    int skippedScans = 0;
    for (const SkipDemoHub& hub : hubs) {
        for (const auto& [variant, text] : logVariants(demoFileBytes(hub.log))) {
            // The column dates: the log's own, then every date alone, four at a
            // time, and with dates no line names.
            std::array<std::int32_t, 4> own{};
            {
                ScanWorld dates = testsupport::scanContext(40);
                testsupport::addHub(dates, hub.type, hub.id);
                OpenLog log(text);
                testsupport::runScanOn(dates, testsupport::Pass::TransferDates, log.reader);
                own = dates.results.latestDates;
            }
            std::vector<std::array<std::int32_t, 4>> columnSets = {
                own, {own[0], 0, 0, 0}, {0, 0, 0, 0}, {991231, 10101, 0, 0}};
            const std::vector<std::int32_t> named = datesTheLogNames(text);
            for (std::size_t i = 0; i < named.size(); ++i) {
                columnSets.push_back({named[i], 0, 0, 0});
                columnSets.push_back({named[i], i + 1 < named.size() ? named[i + 1] : 0,
                                      i + 2 < named.size() ? named[i + 2] : 0,
                                      i + 3 < named.size() ? named[i + 3] : 0});
            }
            for (const auto& columns : columnSets) {
                for (const unsigned shift : {2u, 6u, 12u}) {
                    const std::string what =
                        hub.log + ", " + variant + ", columns " + std::to_string(columns[0]) + " " +
                        std::to_string(columns[1]) + " " + std::to_string(columns[2]) + " " +
                        std::to_string(columns[3]) + ", chunks of 2^" + std::to_string(shift);
                    // Both scan the log's transfer dates first, as the run does: the
                    // scanners keep what they learn there (Platinum's layout).
                    ScanWorld reading = skipWorld(hub, columns, text);
                    {
                        OpenLog log(text);
                        testsupport::runScanOn(reading, testsupport::Pass::TransferDates,
                                               log.reader);
                        ASSERT_EQ(platform::rewindLines(log.reader), 0);
                        reading.results.latestDates = {};
                        testsupport::runScanOn(reading, testsupport::Pass::Traffic, log.reader);
                    }
                    ScanWorld skipping = skipWorld(hub, columns, text);
                    OpenLog log(text);
                    platform::buildLogIndex(
                        log.reader, scan::runMarksOf(testsupport::currentHub(skipping)), shift);
                    testsupport::runScanOn(skipping, testsupport::Pass::TransferDates, log.reader);
                    platform::skipByLogIndex(log.reader);
                    ASSERT_EQ(platform::rewindLines(log.reader), 0);
                    skipping.results.latestDates = {};
                    testsupport::runScanOn(skipping, testsupport::Pass::Traffic, log.reader);
                    expectSameTraffic(skipping, reading, what);
                    if (log.reader.index.passedOver > 0) ++skippedScans;
                }
            }
        }
    }
    // The index did let scans pass over stretches.
    EXPECT_GT(skippedScans, 0);
}

}  // namespace
}  // namespace kestral
