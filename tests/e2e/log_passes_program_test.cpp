// The built program reading the hubs' logs: the two passes in configuration
// order, a missing log skipped in both, and an obsolete mail tool's log ending
// the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/bbs_tree.h"

namespace kestral {
namespace {

using testsupport::BbsTree;
using testsupport::dosLines;
using testsupport::runInWc;
using testsupport::RunResult;
using testsupport::writeMinimalBbs;

// Drives the built program end to end on throwaway BBS trees and judges it by exit status, printed
// lines and the files left behind. Each test composes a configuration from hub blocks, writes it
// with the minimal BBS, adds the logs the hubs name, and only then runs the program. A log left
// unwritten is how a missing one is staged. One test expects a full run to its output file, the
// other a run stopped in its first pass.
std::vector<std::string> hub(const std::string& log, const std::string& type,
                             const std::string& id) {
    return {"LOGFILE=C:\\LOGS\\" + log, "LOGTYPE=" + type, "HUBID=" + id, "NETNAME=Net " + id};
}

// The hub blocks keep the order given, and that is the order the passes are expected to follow.
// The outputs come between the BBS name and the first hub.
std::string config(std::vector<std::vector<std::string>> hubs,
                   std::vector<std::string> outputs = {}) {
    std::vector<std::string> lines = {"BBSNAME=Test"};
    lines.insert(lines.end(), outputs.begin(), outputs.end());
    for (auto& h : hubs) lines.insert(lines.end(), h.begin(), h.end());
    return dosLines(lines);
}

// The lines that follow one another in order, others in between allowed.
bool inOrder(const RunResult& r, const std::vector<std::string>& wanted) {
    // Greedy match: a printed line advances next by one at most, so a text wanted twice must be
    // printed twice. An empty wanted list passes.
    std::size_t next = 0;
    for (const auto& line : r.lines)
        if (next < wanted.size() && line == wanted[next]) ++next;
    return next == wanted.size();
}

TEST(LogPassesProgram, HubsInOrderAndAMissingLogSkippedInBothPasses) {
    BbsTree tree;
    // The missing log stands second of four, so the run has to carry on to hubs behind it.
    writeMinimalBbs(tree,
                    config({hub("TNET.LOG", "TNET", "NET1"), hub("GONE.LOG", "WILDMAIL", "NET2"),
                            hub("GO1.LOG", "GOMAIL", "NET3"), hub("GO2.LOG", "GOMAIL", "NET4")},
                           {"HELLO=C:\\WC\\HELLO.BBS"}));
    tree.write("LOGS/TNET.LOG",
               dosLines({"Hub name: NET1", "TNET started 04-15-96 21:00", "IMPORT started",
                         "   12 messages into #5", "IMPORT completed successfully",
                         "   Import completed on 96-04-15 at  9:05pm"}));
    tree.write("LOGS/GO1.LOG", dosLines({"GOMail 1.1 92-06-01", "Started 04/16/96 at 06:00",
                                         "From - NET3 (1:2/3)", "Finished"}));
    tree.write("LOGS/GO2.LOG",
               dosLines({"Started 04/14/96 at 23:10", "From - NET4 (1:2/4)", "Finished"}));
    RunResult r = runInWc(tree);
    EXPECT_EQ(r.status, 0) << r.transcript();
    // The skip line is wanted on both sides of the "Reading logs" line, which ties one skip to
    // each pass.
    EXPECT_TRUE(
        inOrder(r, {"Reading configuration file", "Scanning logs for transfer dates",
                    "C:\\LOGS\\GONE.LOG not found - skipping.", "Reading logs for message traffic",
                    "C:\\LOGS\\GONE.LOG not found - skipping.", "Writing: C:\\WC\\HELLO.BBS",
                    "Output file is complete."}))
        << r.transcript();
    EXPECT_TRUE(std::filesystem::exists(tree.path("WC/HELLO.BBS")));
}

TEST(LogPassesProgram, AnObsoleteLogEndsTheRunWithItsMessage) {
    struct Case {
        const char* type;
        std::vector<std::string> log;
        const char* message;
    } cases[] = {
        {"WILDMAIL",
         {" Start Time: 21:05     04/15/1996", "   Version  4.00", "  NET1 x", " Stop Time"},
         "OBSOLETE WILDMail version, not supported."},
        {"GOMAIL",
         {"GOMail 1.0 91-12-01", "Started 04/15/96 at 21:05"},
         "OBSOLETE GOMail version, not supported."},
    };
    for (const auto& c : cases) {
        // A fresh tree for each case, so no HELLO.BBS from an earlier case can upset the last
        // check.
        BbsTree tree(c.type);
        // A readable TNET hub comes first, so the run ends at its second hub.
        writeMinimalBbs(tree,
                        config({hub("TNET.LOG", "TNET", "NET1"), hub("OLD.LOG", c.type, "NET1")},
                               {"HELLO=C:\\WC\\HELLO.BBS"}));
        tree.write("LOGS/TNET.LOG", dosLines({"Hub name: NET1"}));
        tree.write("LOGS/OLD.LOG", dosLines(c.log));
        RunResult r = runInWc(tree);
        EXPECT_EQ(r.status, 2) << c.type << r.transcript();
        EXPECT_TRUE(r.hasErrorLine(c.message)) << c.type << r.transcript();
        // The second pass never announces itself, so the version was refused during the first,
        // before any output was written.
        EXPECT_FALSE(r.hasLine("Reading logs for message traffic")) << c.type << r.transcript();
        EXPECT_FALSE(std::filesystem::exists(tree.path("WC/HELLO.BBS"))) << c.type;
    }
}

}  // namespace
}  // namespace kestral
