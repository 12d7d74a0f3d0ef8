// Link health: at the end of a run, one line on standard error for each hub
// whose log is missing, whose HUBID matches nothing in its log, whose log
// holds no transfer, or whose last transfer is more than STALEDAYS days
// before the run's date; the configuration test lists the same lines. The
// run's date is the fixed night of the test trees (2026-12-20).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bbs_tree.h"
#include "support/host_kind.h"

namespace kestral {
namespace {

using testsupport::BbsTree;
using testsupport::dosLines;
using testsupport::RunOptions;
using testsupport::runProgram;
using testsupport::RunResult;
using testsupport::writeMinimalBbs;

using Lines = std::vector<std::string>;

// A TNET log of hub NET1 whose one import completed on the given yy-mm-dd.
std::string tnetLogCompletedOn(const std::string& hub, const std::string& completedOn) {
    return dosLines({"Hub name: " + hub, "TNET started 12-14 01:00", "IMPORT started",
                     "12 messages into #1", "IMPORT completed successfully",
                     "Completed on " + completedOn + " 02:49:00"});
}

// Four hubs: a healthy one (last transfer the night before), a missing log,
// one last heard of six days ago, and a wcGATE log without a run.
void writeFourHubs(const BbsTree& tree, const std::string& extra = {}) {
    writeMinimalBbs(tree, dosLines({"BBSNAME=Health Test", "HELLO=C:\\WC\\HELLO.TXT", extra,
                                    "LOGFILE=C:\\LOGS\\FIDO.LOG", "LOGTYPE=TNET", "HUBID=FIDO",
                                    "NETNAME=FidoNet", "LOGFILE=C:\\GOMAIL\\RIME.LOG",
                                    "LOGTYPE=GOMAIL", "HUBID=RIME", "NETNAME=RIME RelayNet",
                                    "LOGFILE=C:\\LOGS\\PCNET.LOG", "LOGTYPE=TNET", "HUBID=PCNET",
                                    "NETNAME=PCNet PC help echoes", "LOGFILE=C:\\LOGS\\GATE.LOG",
                                    "LOGTYPE=WCGATE", "NETNAME=Internet E-mail"}));
    tree.write("LOGS/FIDO.LOG", tnetLogCompletedOn("FIDO", "26-12-19"));
    tree.write("LOGS/PCNET.LOG", tnetLogCompletedOn("PCNET", "26-12-14"));
    tree.write("LOGS/GATE.LOG", dosLines({"the gateway was not run tonight"}));
}

RunResult runWithThreads(const BbsTree& tree, const char* threads,
                         const std::vector<std::string>& args = {}) {
    RunOptions options{.args = args, .env = tree.environment(), .cwd = tree.path("WC")};
    options.env.push_back(std::string("KESTRAL_THREADS=") + threads);
    return runProgram(options);
}

// The missing log's line; Windows shows its host path with "\\" between
// the components.
std::string rimeMissing(const BbsTree& tree) {
    std::string host = tree.root.string() + "/GOMAIL/RIME.LOG";
    if (testsupport::kWindowsHost)
        for (char& c : host)
            if (c == '/') c = '\\';
    return "hub 2 (RIME RelayNet, GOMail): log C:\\GOMAIL\\RIME.LOG (" + host +
           ") not found; none of its traffic is counted";
}

TEST(LinkHealth, StaleMissingAndSilentHubsGiveOneLineEachInHubOrder) {
    BbsTree tree("four-hubs");
    writeFourHubs(tree);
    const Lines expected = {
        "kestral: " + rimeMissing(tree),
        "kestral: hub 3 (PCNet PC help echoes, TNET): no transfer since 12-14-26 02:49, 6 days",
        "kestral: hub 4 (Internet E-mail, wcGATE): no transfer found in its log",
    };
    for (const char* threads : {"1", "8"}) {
        SCOPED_TRACE(std::string(threads) + " threads");
        const RunResult r = runWithThreads(tree, threads);
        EXPECT_EQ(r.status, 0) << r.transcript();
        EXPECT_EQ(r.errorLines, expected) << r.transcript();
        EXPECT_TRUE(r.hasLine("Output file is complete.")) << r.transcript();
    }
}

TEST(LinkHealth, StaleDaysSetsTheAgeAndZeroTurnsTheLinesOff) {
    struct Case {
        const char* setting;
        std::size_t lines;  // of the three above, how many remain
    };
    // Six days old: stale from STALEDAYS=5 down, not at 6; 0 names no hub at all.
    for (const Case& c :
         {Case{"STALEDAYS=5", 3}, Case{"STALEDAYS= 6 ", 2}, Case{"STALEDAYS=0", 0}}) {
        SCOPED_TRACE(c.setting);
        BbsTree tree("stale-days");
        writeFourHubs(tree, c.setting);
        const RunResult r = runWithThreads(tree, "1");
        EXPECT_EQ(r.status, 0) << r.transcript();
        EXPECT_EQ(r.errorLines.size(), c.lines) << r.transcript();
    }
}

TEST(LinkHealth, ABadStaleDaysValueIsABadFormatConfiguration) {
    for (const char* value : {"x", "-1", "3 days", "1.5", "99999"}) {
        SCOPED_TRACE(value);
        BbsTree tree("bad-stale-days");
        writeFourHubs(tree, std::string("STALEDAYS=") + value);
        const RunResult r = runWithThreads(tree, "1");
        EXPECT_EQ(r.status, 1) << r.transcript();
        ASSERT_EQ(r.errorLines.size(), 2u) << r.transcript();
        EXPECT_EQ(r.errorLines[0],
                  "Configuration file: KESTRAL.CFG bad format. See documentation.");
        // The explanation after it names the line and its value.
        EXPECT_NE(r.errorLines[1].find(std::string("line 3, STALEDAYS=: \"") + value + "\""),
                  std::string::npos)
            << r.transcript();
    }
}

// The causes a single hub can show, each in its words.
TEST(LinkHealth, EachCauseIsNamedInTheSysopsTerms) {
    struct Case {
        const char* name;
        Lines hub;             // the hub's block in KESTRAL.CFG
        std::string log;       // the log's bytes at C:\LOGS\NET.LOG
        std::string expected;  // the line on standard error
    };
    const std::vector<Case> cases = {
        {"a HUBID that no TNET block names",
         {"LOGFILE=C:\\LOGS\\NET.LOG", "LOGTYPE=TNET", "HUBID=FIDONET", "NETNAME=FidoNet"},
         tnetLogCompletedOn("FIDO", "26-12-19") + tnetLogCompletedOn("ZONE2", "26-12-19"),
         "kestral: hub 1 (FidoNet, TNET): no block of hub FIDONET in C:\\LOGS\\NET.LOG; the hubs "
         "it names are FIDO, ZONE2"},
        {"a HUBID that no GOMail run names",
         {"LOGFILE=C:\\LOGS\\NET.LOG", "LOGTYPE=GOMAIL", "HUBID=RIME", "NETNAME=RIME"},
         dosLines({"GOMail 92-1 banner", "Started 12/19/26 at 03:00", "From - RELAYNET (1:2/6)",
                   "CONF 3: A  Toss : 4", "Finished"}),
         "kestral: hub 1 (RIME, GOMail): no block of hub RIME in C:\\LOGS\\NET.LOG; the hub it "
         "names is RELAYNET"},
        {"a HUBID found in a log without a transfer",
         {"LOGFILE=C:\\LOGS\\NET.LOG", "LOGTYPE=TNET", "HUBID=FIDO", "NETNAME=FidoNet"},
         dosLines({"Hub name: FIDO", "TNET started 12-19 01:00", "IMPORT failed"}),
         "kestral: hub 1 (FidoNet, TNET): no transfer found in its log"},
        {"an empty log",
         {"LOGFILE=C:\\LOGS\\NET.LOG", "LOGTYPE=TNET", "HUBID=FIDO", "NETNAME=FidoNet"},
         "",
         "kestral: hub 1 (FidoNet, TNET): no transfer found in its log"},
        {"a log on a drive not mapped",
         {"LOGFILE=D:\\MAIL\\NET.LOG", "LOGTYPE=WCUUCP", "NETNAME=Usenet"},
         "",
         "kestral: hub 1 (Usenet, wcUUCP): log D:\\MAIL\\NET.LOG not found: drive D: is not "
         "mapped in KESTRAL_DRIVES; none of its traffic is counted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree("cause");
        Lines config = {"BBSNAME=Cause Test", "HELLO=C:\\WC\\HELLO.TXT"};
        config.insert(config.end(), c.hub.begin(), c.hub.end());
        writeMinimalBbs(tree, dosLines(config));
        tree.write("LOGS/NET.LOG", c.log);
        const RunResult r = runWithThreads(tree, "1");
        EXPECT_EQ(r.status, 0) << r.transcript();
        ASSERT_FALSE(r.errorLines.empty()) << r.transcript();
        EXPECT_EQ(r.errorLines.back(), c.expected) << r.transcript();
    }
}

TEST(LinkHealth, TheConfigurationTestListsTheSameLinesAsWarnings) {
    BbsTree tree("check");
    writeFourHubs(tree);
    const RunResult r = runWithThreads(tree, "1", {"--check"});
    EXPECT_EQ(r.status, 0) << r.transcript();
    for (const std::string line :
         {"hub 3 (PCNet PC help echoes, TNET): no transfer since 12-14-26 02:49, 6 days",
          "hub 4 (Internet E-mail, wcGATE): no transfer found in its log"}) {
        // Among the warnings, with what to do after it.
        bool listed = false;
        for (const std::string& printed : r.lines)
            listed = listed || printed.starts_with("warning: " + line + "; fix: ");
        EXPECT_TRUE(listed) << r.transcript();
        EXPECT_TRUE(r.hasLine("     warning: " + line)) << "in the hub's section\n"
                                                        << r.transcript();
    }
    EXPECT_TRUE(r.hasLine("     warning: " + rimeMissing(tree))) << r.transcript();
    EXPECT_EQ(r.lines.back(), "kestral: configuration test is successful, 3 warnings")
        << r.transcript();
}

}  // namespace
}  // namespace kestral
