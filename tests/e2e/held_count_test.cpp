// A count too large for the bulletins' 32-bit figures is held at 2,147,483,647,
// and standard error gets one line naming the log it came from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bbs_tree.h"

namespace kestral {
namespace {

using testsupport::BbsTree;
using testsupport::dosLines;
using testsupport::runProgram;
using testsupport::RunResult;
using testsupport::writeMinimalBbs;

const std::string kWarning =
    "kestral: C:\\LOGS\\TNET.LOG: a count beyond 2,147,483,647 was held at that value";

struct HeldCase {
    std::string name;
    std::vector<std::string> counts;  // the import lines of one TNET run
    bool warned;
};

TEST(HeldCounts, OneWarningLineNamesTheLog) {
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
        writeMinimalBbs(tree,
                        dosLines({"BULLETIN=C:\\WC\\BULL1.TXT", "LOGFILE=C:\\LOGS\\TNET.LOG",
                                  "LOGTYPE=TNET", "HUBID=NET1", "NETNAME=Net", "STALEDAYS=0"}));
        std::vector<std::string> log = {"Hub name: NET1", "TNET started 04-15-96 01:00",
                                        "IMPORT started"};
        log.insert(log.end(), c.counts.begin(), c.counts.end());
        log.insert(log.end(), {"IMPORT completed successfully", "Completed on 96-04-15 01:05:00"});
        tree.write("LOGS/TNET.LOG", dosLines(log));

        RunResult r = runProgram({.args = {}, .env = tree.environment(), .cwd = tree.path("WC")});
        EXPECT_EQ(r.status, 0) << r.transcript();
        EXPECT_TRUE(r.hasLine("Output file is complete.")) << r.transcript();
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

}  // namespace
}  // namespace kestral
