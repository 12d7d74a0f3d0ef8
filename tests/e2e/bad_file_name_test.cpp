// File names in KESTRAL.CFG that no DOS program could open: a NUL or another
// control byte, a wildcard, or nothing at all. Each ends the run with the error
// report and error 64 before any bulletin is written, and no file is touched.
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

struct BadNameCase {
    std::string name;
    std::vector<std::string> lines;  // configuration lines after a good HELLO= output
};

// A hub whose log and description file both exist, for the cases to spoil one name.
std::vector<std::string> hubLines(const std::string& logFile, const std::string& netName) {
    return {"LOGFILE=" + logFile, "LOGTYPE=WCGATE", "NETNAME=" + netName};
}

TEST(BadFileNames, EndTheRunWithErrorSixtyFourWritingNothing) {
    using namespace std::string_literals;
    const std::vector<BadNameCase> cases = {
        {"a NUL after an input's name", {"HELLO=C:\\WC\\MAKEWILD.DAT\0.TXT"s}},
        {"a NUL at the end of the configuration's name", {"TOMCAT=C:\\WC\\KESTRAL.CFG\0"s}},
        {"another control byte", {"WCMAIL=C:\\WC\\DISP\\WC\x01MAIL.BBS"}},
        {"a star in an output name", {"HELLO=C:\\WC\\DISP\\*.BBS"}},
        {"a question mark in an output name", {"BULLETIN=C:\\WC\\DISP\\BULL?.TXT"}},
        {"an output name of blanks only", {"BULLETIN=   "}},
        {"a wildcard in a log name", hubLines("C:\\LOGS\\GATE?.LOG", "Gate Net")},
        {"a control byte in a log name", hubLines("C:\\LOGS\\GATE1.LOG\x02", "Gate Net")},
        {"a wildcard in a description file name",
         hubLines("C:\\LOGS\\GATE1.LOG", "@C:\\WC\\*.DSC")},
        {"a NUL in a description file name",
         hubLines("C:\\LOGS\\GATE1.LOG", "@C:\\WC\\GATE.DSC\0X"s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree;
        std::vector<std::string> config = {"HELLO=C:\\WC\\DISP\\GOOD.TXT"};
        config.insert(config.end(), c.lines.begin(), c.lines.end());
        writeMinimalBbs(tree, dosLines(config));
        tree.makeFolder("WC/DISP");
        tree.write("LOGS/GATE1.LOG", "wcGATE v4.0 (Import) 04/15/96 01:00\r\n");
        tree.write("WC/GATE.DSC", "Gate Net\r\n");
        const std::string makewildBefore = tree.read("WC/MAKEWILD.DAT");
        const std::string configBefore = tree.read("WC/KESTRAL.CFG");

        RunResult r = runInWc(tree);
        EXPECT_EQ(r.status, 2) << r.transcript();
        EXPECT_TRUE(r.hasErrorLine("++ TRACEBACK: 64")) << r.transcript();
        EXPECT_FALSE(r.hasLine("Output file is complete.")) << r.transcript();
        EXPECT_FALSE(r.hasLine("Output files are complete.")) << r.transcript();
        EXPECT_EQ(tree.read("WC/MAKEWILD.DAT"), makewildBefore);
        EXPECT_EQ(tree.read("WC/KESTRAL.CFG"), configBefore);
        // Not even the good bulletin before the bad line is written.
        std::vector<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(tree.path("WC/DISP")))
            written.push_back(entry.path().filename().string());
        EXPECT_TRUE(written.empty()) << written.front();
    }
}

}  // namespace
}  // namespace kestral
