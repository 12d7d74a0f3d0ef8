// Inputs broken in ways a run used to find only late, or never: marks at the
// ends of KESTRAL.CFG that are no part of its settings, a CONFDESC.DAT that is
// no file on a night without traffic, and a hub description file far longer
// than a screen, which is written in bounded memory.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "reliability/fault_support.h"

namespace kestral::reliability {
namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;

const std::string kHub =
    "LOGFILE=C:\\LOGS\\TNET.LOG\r\nLOGTYPE=TNET\r\nHUBID=NET1\r\nNETNAME=First Net\r\n";

TEST(ConfigurationEnds, AByteOrderMarkAndAFinalEndMarkAreNoPartOfTheSettings) {
    struct Case {
        const char* name;
        std::string config;
        std::function<void(const std::string& summary)> check;
    };
    const std::vector<Case> cases = {
        {"byte-order mark before a first BULLETIN= line",
         "\xEF\xBB\xBF"
         "BULLETIN=C:\\OUT\\BULL5.TXT\r\nHELLO=C:\\OUT\\HELLO.BBS\r\n" +
             kHub,
         [](const std::string& summary) { EXPECT_TRUE(wholeSummary(summary)) << summary; }},
        {"end mark after the last HUBID=",
         "BULLETIN=C:\\OUT\\BULL5.TXT\r\nHELLO=C:\\OUT\\HELLO.BBS\r\nLOGFILE=C:\\LOGS\\TNET.LOG\r\n"
         "LOGTYPE=TNET\r\nNETNAME=First Net\r\nHUBID=NET1\x1A",
         [](const std::string& summary) {
             // The hub's log is matched: its transfer date, not NO ACTIVITY.
             EXPECT_EQ(summary.find("NO ACTIVITY"), std::string::npos) << summary;
             EXPECT_NE(summary.find("Apr 15th"), std::string::npos) << summary;
         }},
        {"end mark after the last NETNAME=",
         "BULLETIN=C:\\OUT\\BULL5.TXT\r\nHELLO=C:\\OUT\\HELLO.BBS\r\nLOGFILE=C:\\LOGS\\TNET.LOG\r\n"
         "LOGTYPE=TNET\r\nHUBID=NET1\r\nNETNAME=First Net\x1A",
         [](const std::string& summary) {
             EXPECT_NE(summary.find("First Net\r\n"), std::string::npos) << summary;
             EXPECT_EQ(summary.find('\x1A'), std::string::npos) << summary;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        writeFaultTree(tree);
        // The 1996 log's link-health line left aside, on the file's second line.
        std::string config = c.config;
        config.insert(config.find("\r\n") + 2, "STALEDAYS=0\r\n");
        tree.write("WC/KESTRAL.CFG", config);

        const RunResult result = testsupport::runProgram(runIn(tree));
        EXPECT_EQ(result.status, 0) << result.transcript();
        EXPECT_EQ(result.err, "") << result.transcript();
        c.check(tree.read(kSummary));
        EXPECT_TRUE(wholeHello(tree.read(kHello)));
    }
}

TEST(ConferenceFile, OneThatIsNoFileIsRefusedBeforeAnyLogIsRead) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        writeFaultTree(tree);
        // A night without traffic: no conference name is ever looked up.
        tree.write("LOGS/TNET.LOG", testsupport::dosLines({"Hub name: NET1"}));
        fs::remove(tree.path("WC/CONFDESC.DAT"));
        c.plant(tree.path("WC/CONFDESC.DAT"));

        testsupport::RunOptions options = runIn(tree);
        options.timeoutSeconds = 10;
        const RunResult result = testsupport::runProgram(options);
        EXPECT_EQ(result.status, 3) << result.transcript();
        EXPECT_EQ(lastErrorLine(result), "ECode error: 261, Element: 0") << result.transcript();
        EXPECT_FALSE(result.hasLine("Scanning log for transfer dates")) << result.transcript();
        const Replaced replaced = expectNothingLost(tree);
        EXPECT_FALSE(replaced.summary || replaced.hello);
    }
}

TEST(LongDescription, AHubDescriptionOfManyLinesIsWrittenInBoundedMemory) {
    BbsTree baselineTree("description-baseline");
    writeFaultTree(baselineTree);
    const RunResult baseline = testsupport::runProgram(runIn(baselineTree));
    ASSERT_EQ(baseline.status, 0) << baseline.transcript();

    BbsTree tree("long-description");
    writeFaultTree(tree);
    constexpr int kLines = 200000;
    {
        std::ofstream description(tree.path("WC/NET1.DSC"), std::ios::binary);
        const std::string line(60, 'd');
        for (int i = 0; i < kLines; ++i) description << line << "\r\n";
    }
    const RunResult result = testsupport::runProgram(runIn(tree));
    EXPECT_EQ(result.status, 0) << result.transcript();
    // Every line, cut to 58 characters, is in both bulletins.
    const std::string shown = std::string(58, 'd') + "\r\n";
    for (std::string_view bulletin : {kSummary, kHello}) {
        const std::string bytes = tree.read(bulletin);
        std::size_t count = 0;
        for (std::size_t at = bytes.find(shown); at != std::string::npos;
             at = bytes.find(shown, at + shown.size()))
            ++count;
        EXPECT_EQ(count, static_cast<std::size_t>(kLines)) << bulletin;
    }
    // 200,000 lines held at once would take tens of megabytes. AddressSanitizer
    // keeps freed memory aside a while, so the peak says nothing there.
    if (kSanitized) return;
    EXPECT_LT(result.peakRssKb - baseline.peakRssKb, 4L << 10)
        << "peak " << result.peakRssKb << " kB, baseline " << baseline.peakRssKb << " kB";
}

}  // namespace
}  // namespace kestral::reliability
