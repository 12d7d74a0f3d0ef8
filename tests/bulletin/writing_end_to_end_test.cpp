// The built program on a small BBS tree: a wcGATE log, all four kinds of
// output, and what the writing phase prints and leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/bbs_tree.h"

namespace kestral::bulletin {
namespace {

using namespace testsupport;

// Two import runs (15 and 14 April 1996) and an export run on the 15th.
const char* const kGateLog =
    "wcGATE v4.10 (IMPORT) starting 04/14/96 08:00:00\r\n"
    "- Imported     3 msgs into     2\r\n"
    "wcGATE Ending\r\n"
    "wcGATE v4.10 (IMPORT) starting 04/15/96 10:30:00\r\n"
    "- Imported    12 msgs into     5\r\n"
    "> Sent auto response to John Doe\r\n"
    "> Exporting message to: 1:234/5\r\n"
    "wcGATE Ending\r\n"
    "wcGATE v4.10 (EXPORT) starting 04/15/96 11:00:00\r\n"
    "- Exported      7 from conference      5\r\n"
    "wcGATE Ending\r\n";

// A test builds its BBS with writeBbs, may then replace single files in it, starts the built
// program with run, and checks the exit status, the printed lines and what lies in WC/OUT. The
// order matters: writeBbs writes the input files anew, so a test's own CONFDESC.DAT or log must
// come after it. One tree serves the whole test, so files left by one run are still there for a
// second run in the same test.
struct WritingEndToEnd : ::testing::Test {
    BbsTree tree{"e2e"};

    void writeBbs(const std::vector<std::string>& outputs) {
        tree.write(
            "WC/MAKEWILD.DAT",
            makewildBytes({.bbsName = "E2E Test BBS", .maxConference = 20, .maxFileAreas = 8}));
        // A name's place in this list is its conference number, counted from 0: "Two" is record 2
        // and "Gate Echo" record 5, the two conferences in kGateLog. The 8 in the record size
        // repeats maxFileAreas above; change both together.
        tree.write("WC/CONFDESC.DAT",
                   confdescBytes({"Main Board", "One", "Two", "Three", "Four", "Gate Echo"},
                                 confdescRecordSize(4, 8)));
        tree.write("WC/WCGATE.LOG", kGateLog);
        std::vector<std::string> config = outputs;
        // The log settings follow the output lines. LOGFILE is the DOS path of the log just
        // written, and NETNAME is the text the summary prints beside the transfer time.
        config.insert(config.end(),
                      {"LOGFILE=C:\\WC\\WCGATE.LOG", "LOGTYPE=WCGATE", "NETNAME=Gate Net"});
        tree.write("WC/KESTRAL.CFG", dosLines(config));
        tree.makeFolder("WC/OUT");
    }

    RunResult run() {
        auto env = tree.environment();
        env.push_back("WCHOME=C:\\WC");
        return runProgram({.args = {}, .env = env, .cwd = tree.path("WC")});
    }

    // The lines of standard output that begin with text.
    static std::vector<std::string> linesStarting(const RunResult& r, const std::string& text) {
        // rfind with start position 0 can match only at the front of a line, so text found further
        // along does not count. The lines keep their printed order, which the callers compare.
        std::vector<std::string> found;
        for (const auto& line : r.lines)
            if (line.rfind(text, 0) == 0) found.push_back(line);
        return found;
    }
};

TEST_F(WritingEndToEnd, AllFourKindsFromARealLog) {
    // The HELLO line is in small letters, yet its "Writing: " line is expected in capitals. CLS
    // and PAUSE are not part of the file names: they show up as @CLS@ at the start of the summary
    // and @PAUSE@ at the end of the WCMAIL file.
    writeBbs({"BULLETIN=C:\\WC\\OUT\\BULL5.BBS CLS", "hello=c:\\wc\\out\\hello.txt",
              "TOMCAT=C:\\WC\\OUT\\TOMCAT.BBS", "WCMAIL=C:\\WC\\OUT\\WCMAIL.TXT PAUSE"});
    const RunResult r = run();
    ASSERT_EQ(r.status, 0) << r.transcript();
    EXPECT_EQ(linesStarting(r, "Writing: "),
              (std::vector<std::string>{
                  "Writing: C:\\WC\\OUT\\BULL5.BBS", "Writing: C:\\WC\\OUT\\HELLO.TXT",
                  "Writing: C:\\WC\\OUT\\TOMCAT.BBS", "Writing: C:\\WC\\OUT\\WCMAIL.TXT"}))
        << r.transcript();
    EXPECT_TRUE(r.hasLine("Output files are complete.")) << r.transcript();
    EXPECT_GT(r.lineIndex("Output files are complete."),
              r.lineIndex("Writing: C:\\WC\\OUT\\WCMAIL.TXT"));

    const std::string summary = tree.read("WC/OUT/BULL5.BBS");
    // Eleven characters: five for @CLS@, four for @07@ and two for the line end.
    EXPECT_EQ(summary.substr(0, 11), "@CLS@@07@\r\n");
    // Conference 5: 12 in and 7 out on the 15th; conference 2: 3 in on the 14th.
    EXPECT_NE(summary.find("@0F@     5 @0B@Gate Echo" + std::string(16, ' ') +
                           " @0F@    12@0F@   7 @0B@     0@0B@   0 "),
              std::string::npos)
        << summary;
    // The name column is 25 wide: "Two" and 22 blanks here, "Gate Echo" and 16 above. The first
    // pair of numbers is received and sent on the 15th, the second pair the same for the 14th.
    EXPECT_NE(summary.find("@0F@     2 @0B@Two" + std::string(22, ' ') +
                           " @0F@     0@0F@   0 @0B@     3@0B@   0 "),
              std::string::npos)
        << summary;
    // The time is the start of the import run of the 15th, 10:30, although the export run started
    // later, at 11:00. The TOMCAT file below is held to the same time.
    EXPECT_NE(summary.find("\r\n  @0B@Apr 15th  10:30    @0B@Gate Net\r\n"), std::string::npos);
    EXPECT_NE(summary.find("@0E@Automated Information Responses  @0F@     1@0F@   1 "),
              std::string::npos);
    EXPECT_NE(summary.find("@0E@Mail Forwarded to Downline Nodes @0F@     1@0F@   1 "),
              std::string::npos);
    // The auto response and the forwarded message each count once as received and once as sent. So
    // the 15th has 12 + 1 + 1 = 14 in and 7 + 1 + 1 = 9 out, the 14th only its 3 in. The HELLO and
    // WCMAIL checks below rest on these sums.
    EXPECT_NE(summary.find("@0E@                  DAILY TOTALS:  @0F@    14@0F@   9 "
                           "@0B@     3@0B@   0 "),
              std::string::npos);

    const std::string hello = tree.read("WC/OUT/HELLO.TXT");
    EXPECT_NE(
        hello.find("\r\n           The system received 14 messages, and sent 9 messages.\r\n"),
        std::string::npos)
        << hello;
    EXPECT_NE(hello.find("For a detailed report, please see BULLETIN # 5 \r\n"), std::string::npos);

    EXPECT_NE(tree.read("WC/OUT/TOMCAT.BBS").find("Last Netmail Transfer: Apr 15th at 10:30"),
              std::string::npos);
    const std::string wcmail = tree.read("WC/OUT/WCMAIL.TXT");
    EXPECT_NE(wcmail.find("  Messages rcvd Apr 15: 14"), std::string::npos) << wcmail;
    EXPECT_EQ(wcmail.substr(wcmail.size() - 9), "@PAUSE@\r\n");
    // Nothing but the four bulletins in the output folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tree.path("WC/OUT")))
        ++entries;
    EXPECT_EQ(entries, 4);
}

TEST_F(WritingEndToEnd, OneOutputSaysFileIsComplete) {
    writeBbs({"HELLO=C:\\WC\\OUT\\HELLO.TXT"});
    const RunResult r = run();
    ASSERT_EQ(r.status, 0) << r.transcript();
    EXPECT_TRUE(r.hasLine("Writing: C:\\WC\\OUT\\HELLO.TXT")) << r.transcript();
    // With a single output the closing line is in the singular; the four outputs above end with
    // "Output files are complete."
    EXPECT_TRUE(r.hasLine("Output file is complete.")) << r.transcript();
}

// More outputs than the screen has rows for: every one is written and shown, in order.
TEST_F(WritingEndToEnd, FifteenOutputsAllShownInOrder) {
    std::vector<std::string> outputs;
    std::vector<std::string> shown;
    for (int i = 1; i <= 15; ++i) {
        outputs.push_back("WCMAIL=C:\\WC\\OUT\\W" + std::to_string(i) + ".TXT");
        shown.push_back("Writing: C:\\WC\\OUT\\W" + std::to_string(i) + ".TXT");
    }
    writeBbs(outputs);
    const RunResult r = run();
    ASSERT_EQ(r.status, 0) << r.transcript();
    // Comparing the whole lists catches a missing line, a repeated one and a changed order alike.
    EXPECT_EQ(linesStarting(r, "Writing: "), shown) << r.transcript();
    for (int i = 1; i <= 15; ++i)
        EXPECT_TRUE(std::filesystem::exists(tree.path("WC/OUT/W" + std::to_string(i) + ".TXT")));
}

// A failing write ends the run with the error report (status 2): every
// bulletin stays as it was, those written complete before it and those after
// alike, and no temporary file is left behind.
TEST_F(WritingEndToEnd, FailingWriteKeepsEveryEarlierFile) {
    struct Case {
        const char* failing;
        const char* folder;  // the folder the failing output goes into
    } cases[] = {
        {"TOMCAT=C:\\WC\\NOWHERE\\TOMCAT.BBS", "WC/OUT"},
        {"TOMCAT=C:\\WC\\OUT\\BUSY.BBS", "WC/OUT"},  // BUSY.BBS is a folder
    };
    for (const auto& c : cases) {
        writeBbs({"HELLO=C:\\WC\\OUT\\HELLO.TXT", c.failing, "WCMAIL=C:\\WC\\OUT\\WCMAIL.TXT"});
        tree.write("WC/OUT/WCMAIL.TXT", "last night's screen\r\n");
        tree.write("WC/OUT/HELLO.TXT", "last night's hello\r\n");
        tree.makeFolder("WC/OUT/BUSY.BBS");
        const RunResult r = run();
        EXPECT_EQ(r.status, 2) << c.failing << "\n" << r.transcript();
        // The first output was written whole, and waited for the others.
        EXPECT_TRUE(r.hasLine("Writing: C:\\WC\\OUT\\HELLO.TXT")) << r.transcript();
        EXPECT_EQ(tree.read("WC/OUT/HELLO.TXT"), "last night's hello\r\n") << c.failing;
        EXPECT_EQ(tree.read("WC/OUT/WCMAIL.TXT"), "last night's screen\r\n") << c.failing;
        EXPECT_FALSE(r.hasLine("Output files are complete.")) << c.failing;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(tree.path(c.folder)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"BUSY.BBS", "HELLO.TXT", "WCMAIL.TXT"}))
            << c.failing;
    }
}

// CONFDESC.DAT never initialised (record 0 without a name, and conference 0 has
// traffic): the run ends with the fatal message and last night's bulletins
// stay, the hello bulletin written before the summary too.
TEST_F(WritingEndToEnd, UninitialisedConfdescKeepsTheEarlierSummary) {
    writeBbs({"HELLO=C:\\WC\\OUT\\HELLO.TXT", "BULLETIN=C:\\WC\\OUT\\BULL5.BBS"});
    tree.write("WC/CONFDESC.DAT", confdescBytes({"", "One"}, confdescRecordSize(4, 8)));
    std::string log = kGateLog;
    log.insert(log.find("- Imported    12"), "- Imported     4 msgs into     0\r\n");
    tree.write("WC/WCGATE.LOG", log);
    tree.write("WC/OUT/BULL5.BBS", "last night's summary\r\n");
    tree.write("WC/OUT/HELLO.TXT", "last night's hello\r\n");
    const RunResult r = run();
    EXPECT_EQ(r.status, 1) << r.transcript();
    EXPECT_TRUE(r.hasErrorLine("UNITIALIZED File: CONFDESC.DAT found. Check MAKEWILD."))
        << r.transcript();
    EXPECT_EQ(tree.read("WC/OUT/BULL5.BBS"), "last night's summary\r\n");
    EXPECT_EQ(tree.read("WC/OUT/HELLO.TXT"), "last night's hello\r\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tree.path("WC/OUT")))
        ++entries;
    EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace kestral::bulletin
