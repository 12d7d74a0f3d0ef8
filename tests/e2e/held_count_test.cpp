// A count too large for the bulletins' 32-bit figures is held at 2,147,483,647,
// and standard error gets one line naming the log it came from, on one thread
// or many.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/bbs_tree.h"

namespace kestral {
namespace {

using testsupport::BbsTree;
using testsupport::dosLines;
using testsupport::runInWc;
using testsupport::runProgram;
using testsupport::RunResult;
using testsupport::writeMinimalBbs;

// The tests compare whole lines of standard error with this text, so the DOS path, the grouping of
// the digits and the wording must match the program's output exactly.
const std::string kWarning =
    "kestral: C:\\LOGS\\TNET.LOG: a count beyond 2,147,483,647 was held at that value";

struct HeldCase {
    std::string name;
    // Each entry is a whole log line, put between "IMPORT started" and "IMPORT completed
    // successfully".
    std::vector<std::string> counts;  // the import lines of one TNET run
    bool warned;
};

TEST(HeldCounts, OneWarningLineNamesTheLog) {
    // 3,000,000,000 passes the top in a single line. In the last case each line fits by itself:
    // the two for #1 add up to 4,000,000,000, and #2 stays below the top alone but not when added
    // to #1. One warning is still expected, as it is given per log and not per held figure.
    const std::vector<HeldCase> cases = {
        {"ordinary counts", {"12 messages into #1", "30 messages into #2"}, false},
        {"a count beyond the 32-bit range", {"3000000000 messages into #1"}, true},
        {"a sum that would pass it, twice over",
         {"2000000000 messages into #1", "2000000000 messages into #1",
          "2000000000 messages into #2"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree;
        // STALEDAYS=0 turns the link health lines off. The log's transfer is from 1996, so a line
        // about its age would otherwise join the warnings and break the exact comparison below.
        writeMinimalBbs(tree,
                        dosLines({"BULLETIN=C:\\WC\\BULL1.TXT", "LOGFILE=C:\\LOGS\\TNET.LOG",
                                  "LOGTYPE=TNET", "HUBID=NET1", "NETNAME=Net", "STALEDAYS=0"}));
        // The hub name must equal the HUBID above, or the block would not be counted for this hub.
        std::vector<std::string> log = {"Hub name: NET1", "TNET started 04-15-96 01:00",
                                        "IMPORT started"};
        log.insert(log.end(), c.counts.begin(), c.counts.end());
        log.insert(log.end(), {"IMPORT completed successfully", "Completed on 96-04-15 01:05:00"});
        tree.write("LOGS/TNET.LOG", dosLines(log));

        RunResult r = runInWc(tree);
        // Holding a count is no failure: the run completes with status 0 whether or not it warns.
        EXPECT_EQ(r.status, 0) << r.transcript();
        EXPECT_TRUE(r.hasLine("Output file is complete.")) << r.transcript();
        // The whole list is compared, so a repeated warning fails as surely as a missing one.
        EXPECT_EQ(r.errorLines,
                  c.warned ? std::vector<std::string>{kWarning} : std::vector<std::string>{})
            << r.transcript();
        EXPECT_FALSE(r.hasLine(kWarning)) << "standard output keeps the progress messages only";
        if (c.warned) {
            // The count fields keep the last 6 characters of 2,147,483,647.
            EXPECT_NE(tree.read("WC/BULL1.TXT").find("83,647"), std::string::npos);
        }
    }
}

// A log of one run with one import. count is the complete import line, and day must have two
// digits, as it goes into both the start and the completion date.
std::vector<std::string> tnetLog(const std::string& hub, const std::string& count,
                                 const std::string& day = "15") {
    return {"Hub name: " + hub,
            "TNET started 04-" + day + "-96 01:00",
            "IMPORT started",
            count,
            "IMPORT completed successfully",
            "Completed on 96-04-" + day + " 01:05:00"};
}

// One hub's block for KESTRAL.CFG; blocks are joined by plain concatenation, in hub order.
std::string tnetHub(const std::string& log, const std::string& id) {
    return dosLines({"LOGFILE=C:\\LOGS\\" + log, "LOGTYPE=TNET", "HUBID=" + id, "NETNAME=Net"});
}

// Whatever the number of threads reading the logs: a count held where the
// hubs' counts meet, or in a later hub's own log, is told, once a log.
TEST(HeldCounts, TheWarningsDoNotDependOnTheThreads) {
    struct Case {
        std::string name;
        std::string hubs;  // the hubs' lines of KESTRAL.CFG
        std::vector<std::pair<std::string, std::vector<std::string>>> logs;
        std::vector<std::string> warnings;
    };
    const auto warning = [](const std::string& log) {
        return "kestral: C:\\LOGS\\" + log +
               ": a count beyond 2,147,483,647 was held at that value";
    };
    // In the first case each log's 2,000,000,000 fits, but together they make 4,000,000,000 for
    // conference 5. The warning names TWO.LOG, the log of the later hub, whose count takes the sum
    // past the top.
    const std::vector<Case> cases = {
        {"two hubs' counts pass the top together",
         tnetHub("ONE.LOG", "NET1") + tnetHub("TWO.LOG", "NET2"),
         {{"ONE.LOG", tnetLog("NET1", "2000000000 messages into #5")},
          {"TWO.LOG", tnetLog("NET2", "2000000000 messages into #5")}},
         {warning("TWO.LOG")}},
        // The first hub's traffic is of another day: nothing of it meets the
        // second's in a sum.
        {"a count beyond the top in the second hub's log",
         tnetHub("ONE.LOG", "NET1") + tnetHub("TWO.LOG", "NET2"),
         {{"ONE.LOG", tnetLog("NET1", "12 messages into #1", "14")},
          {"TWO.LOG", tnetLog("NET2", "3000000000 messages into #1")}},
         {warning("TWO.LOG")}},
        {"two hubs sharing a log, each with a count beyond the top",
         tnetHub("TNET.LOG", "NET1") + tnetHub("TNET.LOG", "NET2"),
         {{"TNET.LOG",
           [] {
               // One file holds a block for each hub, and both blocks pass the top by themselves.
               // The log is shared, so a single warning is expected for the two hubs.
               std::vector<std::string> lines = tnetLog("NET1", "3000000000 messages into #1");
               const std::vector<std::string> second =
                   tnetLog("NET2", "3000000000 messages into #2");
               lines.insert(lines.end(), second.begin(), second.end());
               return lines;
           }()}},
         {warning("TNET.LOG")}},
    };
    for (const auto& c : cases) {
        BbsTree tree;
        // The general settings come first and the hubs' blocks after them.
        writeMinimalBbs(tree, dosLines({"BULLETIN=C:\\WC\\BULL1.TXT", "STALEDAYS=0"}) + c.hubs);
        for (const auto& [name, lines] : c.logs) tree.write("LOGS/" + name, dosLines(lines));
        // One tree serves all three runs, so only the thread count differs between them.
        for (const char* threads : {"1", "2", "8"}) {
            SCOPED_TRACE(c.name + ", KESTRAL_THREADS=" + threads);
            // A fresh copy for each run, so that it holds just one KESTRAL_THREADS entry.
            std::vector<std::string> env = tree.environment();
            env.push_back(std::string("KESTRAL_THREADS=") + threads);
            RunResult r = runProgram({.args = {}, .env = env, .cwd = tree.path("WC")});
            EXPECT_EQ(r.status, 0) << r.transcript();
            EXPECT_EQ(r.errorLines, c.warnings) << r.transcript();
            // Every case here holds some count, so the end of 2,147,483,647 is looked for without
            // a condition.
            EXPECT_NE(tree.read("WC/BULL1.TXT").find("83,647"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace kestral
