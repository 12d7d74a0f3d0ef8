// One BBS whose configuration has a hub of every log type, run through the
// built program; the traffic summary's rows show what each scanner counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "scan/mail_tools.h"
#include "support/bbs_tree.h"

namespace kestral {
namespace {

using testsupport::BbsTree;
using testsupport::dosLines;
using testsupport::padTo;

// Opens the two dated header lines of the Platinum Xpress log in writeLogs; the date and time
// follow the 70 dashes after one space.
const std::string kDashes(70, '-');

// The night's hub of each mail tool, by the tool's file under src/scan/tools
// (wcGATE's file reads wcECHO's logs too: one hub stands for both).
const std::map<std::string_view, std::string> kHubOfTool = {
    {"tnet", "LOGFILE=C:\\LOGS\\TNET.LOG\r\nLOGTYPE=TNET\r\nHUBID=NET1\r\nNETNAME=TNET Net\r\n"},
    {"wildmail",
     "LOGFILE=C:\\LOGS\\WILDMAIL.LOG\r\nLOGTYPE=WILDMAIL\r\nHUBID=NET2\r\nNETNAME=WILDMail "
     "Net\r\n"},
    {"platinum", "LOGFILE=C:\\LOGS\\PX.LOG\r\nLOGTYPE=PLATINUM\r\nNETNAME=Platinum Net\r\n"},
    {"viamail",
     "LOGFILE=C:\\LOGS\\VIAMAIL.LOG\r\nLOGTYPE=VIAMAIL\r\nHUBID=NET4\r\nNETNAME=ViaMail Net\r\n"},
    {"gomail",
     "LOGFILE=C:\\LOGS\\GOMAIL.LOG\r\nLOGTYPE=GOMAIL\r\nHUBID=NET5\r\nNETNAME=GOMail Net\r\n"},
    {"wcuucp", "LOGFILE=C:\\LOGS\\UUCP.LOG\r\nLOGTYPE=WCUUCP\r\nNETNAME=UUCP Net\r\n"},
    {"wcgate", "LOGFILE=C:\\LOGS\\WCGATE.LOG\r\nLOGTYPE=WCGATE\r\nNETNAME=Gate Net\r\n"},
};

// The configuration: the two outputs, then a hub of each tool in the order
// of the mail-tool table. A tool of the table without a hub here fails the
// test, so that every tool's log is counted into the summary below.
std::string nightConfig() {
    std::string config =
        "BBSNAME=Kestral Test BBS\r\n"
        "BULLETIN=C:\\WC\\BULL5.TXT\r\n"
        "HELLO=C:\\WC\\HELLO.TXT\r\n";
    // Holds the tool files already given a hub, so that a second table entry with the same file
    // adds none and the expected counts below are not doubled.
    std::set<std::string_view> files;
    for (const scan::MailTool& tool : scan::mailTools()) {
        // insert() reports in second whether the file was new; false means an earlier entry of the
        // table has already added this hub.
        if (!files.insert(tool.file).second) continue;
        const auto hub = kHubOfTool.find(tool.file);
        // EXPECT rather than ASSERT: the loop goes on, so one run names each tool that lacks a
        // hub, and the guard on the next line keeps the end iterator from being dereferenced.
        EXPECT_NE(hub, kHubOfTool.end()) << tool.name << " has no hub in the night";
        if (hub != kHubOfTool.end()) config += hub->second;
    }
    return config;
}

// Logs of 15 April 1996, and a wcGATE run of 14 April 1996.
void writeLogs(const BbsTree& tree) {
    // Two runs on two days, the newer one first: 12 messages into conference 1 land in the 15
    // April column, 3 messages from conference 2 in that of 14 April. The "Completed on" line is
    // five minutes after the start, and its 01:05 is the time the summary must show for this hub.
    tree.write("LOGS/TNET.LOG", dosLines({
                                    "Hub name: NET1",
                                    "TNET started 04-15-96 01:00",
                                    "IMPORT started",
                                    "12 messages into #1",
                                    "IMPORT completed successfully",
                                    "Completed on 96-04-15 01:05:00",
                                    "TNET started 04-14-96 02:00",
                                    "EXPORT started",
                                    "3 messages from #2",
                                    "EXPORT completed",
                                }));
    // The padding puts the counts at fixed character positions: "5 sent" becomes 5 OUT for
    // conference 4, and "7 received" becomes 7 IN for conference 3. The summary must show the
    // start time, 01:00, not the stop time.
    tree.write("LOGS/WILDMAIL.LOG", dosLines({
                                        " Start Time: 01:00     04/15/1996",
                                        padTo(" Version", 13) + "5.10",
                                        padTo("#  Conf: 00004 Local", 53) + "      5 sent",
                                        "@  From: NET2 (1:2/3)",
                                        "#  Conf#  Area",
                                        padTo("#  00003 General", 45) + "      7 received",
                                        "   end of list",
                                        " Stop Time: 01:30",
                                    }));
    // The tosser part has one line per message, so two lines for conference 8 make 2 IN. The
    // scanner part gives a number instead, and "msgs:  4" makes 4 OUT for the conference named on
    // the line before it. The summary shows 01:00, the tosser's time, not the scanner's 02:00.
    tree.write("LOGS/PX.LOG", dosLines({
                                  kDashes + " 04/15/96 01:00",
                                  "01:00 BEGIN TOSSER  Platinum Xpress Tosser v1.3",
                                  "01:00:01 + Conf# 00008 from 1:2/3",
                                  "01:00:02 + Conf# 00008 from 1:2/3",
                                  "01:00:03 END TOSSER",
                                  kDashes + " 04/15/96 02:00",
                                  "02:00 BEGIN SCANNER",
                                  "02:00:01 Scanning - (00009) Net Area",
                                  padTo("02:00:02 > 1:2/3", 45) + "msgs:  4",
                                  "END SCANNER",
                              }));
    // Two "Added msg" lines make 2 IN for conference 10. The outgoing part mentions its messages
    // twice, as "2 msg(s)" and as two "Extracted" lines, yet the expected count for conference 11
    // is 2 OUT, not 4.
    tree.write("LOGS/VIAMAIL.LOG", dosLines({
                                       "------  Mon 15 Apr 1996",
                                       padTo("  01:00", 12) + "  From: NET4 (1:2/4)",
                                       "  01:00:05 Session NET4 (Qualified)",
                                       "  01:00:06 + Added msg #1 (1234 bytes) to 00010",
                                       "  01:00:07 + Added msg #2 (4321 bytes) to 00010",
                                       "  01:00:08 Session done",
                                       "  01:00:09 Scanning Echomail",
                                       "  01:00:10 Synchronizing 2 msg(s) for 00011",
                                       "  01:00:11 Extracted msg #1",
                                       "  01:00:12 Extracted msg #2",
                                   }));
    // "Toss : 9" is expected as 9 IN for conference 6, and "Fwrd : 2" as 2 OUT for conference 7.
    tree.write("LOGS/GOMAIL.LOG", dosLines({
                                      "GOMail 1.0 (c) 92-96",
                                      "Started 04/15/96 at 01:00",
                                      "From - NET5 (1:2/5)",
                                      "CONF 6: General  Toss : 9",
                                      "Creating packets",
                                      "Scanned",
                                      "CONF 7: Local  Fwrd : 2",
                                      "Finished",
                                  }));
    // These lines give a conference name and no number, so the name must be one that
    // conferenceNames() puts in CONFDESC.DAT. The import and the export share a conference and
    // must meet in one row, 6 IN and 3 OUT.
    tree.write("LOGS/UUCP.LOG", dosLines({
                                    "wcUUCP Starting Import at 01:00:00 on 04/15/96",
                                    "  * Imported 6 messages into conference UUCP News (alt.bbs)",
                                    "wcUUCP Import Ending",
                                    "wcUUCP Starting Export at 01:10:00 on 04/15/96",
                                    "  - Exported: 3 messages from conference UUCP News",
                                    "wcUUCP Export Ending",
                                }));
    // Besides 5 IN for conference 13 and 2 OUT for conference 14, the import run has one auto
    // response and one message exported to a node. These two belong to no conference row: they are
    // checked in the summary's own lines for responses and forwards.
    tree.write("LOGS/WCGATE.LOG", dosLines({
                                      "wcGATE v4.0 starting (IMPORT) 04/14/96 02:00:00",
                                      "  - Imported 5 msgs into 13",
                                      "  > Sent auto response to John",
                                      "  > Exporting message to: 1:2/3",
                                      "wcGATE v4.0 starting (EXPORT) 04/14/96 02:10:00",
                                      "  - Exported 2 msgs from conference 14",
                                      "wcGATE Ending",
                                  }));
}

// The index is the conference number: 21 names, 0 to 20. Number 12 carries the name used in the
// wcUUCP log, so a changed name must be changed there, in the row filter and in the expected rows
// too.
std::vector<std::string> conferenceNames() {
    std::vector<std::string> names;
    for (int i = 0; i <= 20; ++i) names.push_back("Conference " + std::to_string(i));
    names[12] = "UUCP News";
    return names;
}

// The IN and OUT numbers of the four columns of a summary row, from character 34 on.
using Counts = std::array<std::pair<long, long>, 4>;

// Collects the digits among the width characters from index from, skipping blanks and other
// characters. A field with no digit, or one past the end of the line, gives -1, so a blank field
// is told apart from a printed 0.
long fieldValue(const std::string& line, std::size_t from, std::size_t width) {
    std::string digits;
    for (std::size_t i = from; i < from + width && i < line.size(); ++i)
        if (line[i] >= '0' && line[i] <= '9') digits += line[i];
    return digits.empty() ? -1 : std::stol(digits);
}

// A line that was never found is passed in as an empty string and gives -1 in all eight places,
// which equals none of the expected counts.
Counts rowCounts(const std::string& line) {
    Counts counts{};
    for (std::size_t u = 0; u < 4; ++u) {
        // A column is 11 characters wide: 6 for IN, 4 for OUT and 1 left over. The second one (u =
        // 1) starts at index 44, with IN at 44 to 49 and OUT at 50 to 53.
        const std::size_t at = 33 + 11 * u;
        counts[u] = {fieldValue(line, at, 6), fieldValue(line, at + 6, 4)};
    }
    return counts;
}

// Builds a tree with seven hubs and their logs, runs the program once, then reads the summary back
// by character position and compares it with counts worked out by hand from writeLogs. A changed
// log line therefore also changes the expected row, the totals and the HELLO sentence.
TEST(EveryLogType, OneHubOfEachToolCountedIntoTheSummary) {
    BbsTree tree("every-log-type");
    testsupport::MakewildSpec makewild;
    makewild.layout = 3;
    makewild.versionText = "3.90";
    // Matches conferenceNames(), whose last entry is number 20.
    makewild.maxConference = 20;
    makewild.maxFileAreas = 10;
    tree.write("WC/MAKEWILD.DAT", testsupport::makewildBytes(makewild));
    tree.write("WC/CONFDESC.DAT", testsupport::confdescBytes(conferenceNames()));
    tree.write("WC/KESTRAL.CFG", nightConfig());
    writeLogs(tree);

    testsupport::RunOptions options;
    options.env = tree.environment();
    options.cwd = tree.path("WC");
    const auto result = testsupport::runProgram(options);
    // Ends the test on a failed run, since what follows reads the files that the run writes.
    ASSERT_EQ(result.status, 0) << result.transcript();

    // Rows by the conference name they show.
    std::map<std::string, Counts> rows;
    std::string responses, forwards, totals;
    for (const std::string& line : testsupport::splitLines(tree.read("WC/BULL5.TXT"))) {
        if (line.rfind("Automated Information Responses", 0) == 0) responses = line;
        if (line.rfind("Mail Forwarded to Downline Nodes", 0) == 0) forwards = line;
        if (line.find("DAILY TOTALS:") != std::string::npos) totals = line;
        // Shorter lines have no count columns; skipping them also keeps substr(7, 25) from
        // throwing on a line of fewer than 7 characters.
        if (line.size() <= 33) continue;
        std::string name = line.substr(7, 25);
        // On a name of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole name is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        if (name.rfind("Conference ", 0) == 0 || name == "UUCP News") rows[name] = rowCounts(line);
    }
    // Column 1 is 15 April, column 2 is 14 April; columns 3 and 4 stay 0.
    auto inCol = [](long in1, long out1, long in2, long out2) {
        // The zeros of the last two columns must be printed in the row: blank fields would read as
        // -1 and fail.
        return Counts{{{in1, out1}, {in2, out2}, {0, 0}, {0, 0}}};
    };
    const std::map<std::string, Counts> expected = {
        {"Conference 1", inCol(12, 0, 0, 0)},  // TNET
        {"Conference 2", inCol(0, 0, 0, 3)},
        {"Conference 3", inCol(7, 0, 0, 0)},  // WILDMail
        {"Conference 4", inCol(0, 5, 0, 0)},
        {"Conference 6", inCol(9, 0, 0, 0)},  // GOMail
        {"Conference 7", inCol(0, 2, 0, 0)},
        {"Conference 8", inCol(2, 0, 0, 0)},  // Platinum Xpress
        {"Conference 9", inCol(0, 4, 0, 0)},
        {"Conference 10", inCol(2, 0, 0, 0)},  // ViaMail
        {"Conference 11", inCol(0, 2, 0, 0)},
        {"UUCP News", inCol(6, 3, 0, 0)},      // wcUUCP, by name
        {"Conference 13", inCol(0, 0, 5, 0)},  // wcGATE
        {"Conference 14", inCol(0, 0, 0, 2)},
    };
    // Comparing whole maps also catches a row too many, such as one for conference 5, which no log
    // mentions.
    EXPECT_EQ(rows, expected) << tree.read("WC/BULL5.TXT");
    // The single auto response counts once IN and once OUT, on 14 April; the forwarded message
    // below does the same.
    EXPECT_EQ(rowCounts(responses), inCol(0, 0, 1, 1)) << responses;
    EXPECT_EQ(rowCounts(forwards), inCol(0, 0, 1, 1)) << forwards;
    // 15 April: 12+7+9+2+2+6 = 38 IN and 5+2+4+2+3 = 16 OUT. 14 April: 5 IN from wcGATE and 3+2
    // OUT from TNET and wcGATE, each with 1 more for the response and 1 for the forward, so 7 and
    // 7.
    EXPECT_EQ(rowCounts(totals), inCol(38, 16, 7, 7)) << totals;

    // The transfer-date pass found each hub's last transfer.
    const auto summary = testsupport::splitLines(tree.read("WC/BULL5.TXT"));
    // Each entry must equal a whole line of the summary, leading blanks included.
    for (const std::string line : {
             "  Apr 15th  01:05    TNET Net",
             "  Apr 15th  01:00    WILDMail Net",
             "  Apr 15th  01:00    Platinum Net",
             "  Apr 15th  01:00    ViaMail Net",
             "  Apr 15th  01:00    GOMail Net",
             "  Apr 15th  01:00    UUCP Net",
             "  Apr 14th  02:00    Gate Net",
         })
        EXPECT_NE(std::find(summary.begin(), summary.end(), line), summary.end()) << line;

    // The sentence gives the totals of 15 April, the first column, without the 7 and 7 of the day
    // before.
    const std::string hello = tree.read("WC/HELLO.TXT");
    EXPECT_NE(hello.find("The system received 38 messages, and sent 16 messages."),
              std::string::npos)
        << hello;
}

// The limit is tested one step past its edge, with 999 conferences. The run must end with status 2
// and its message, and leave no bulletin behind.
TEST(EveryLogType, WcuucpHubOnASystemOfMoreThan998Conferences) {
    BbsTree tree("wcuucp-limit");
    testsupport::MakewildSpec makewild;
    makewild.maxConference = 999;
    tree.write("WC/MAKEWILD.DAT", testsupport::makewildBytes(makewild));
    tree.write("WC/CONFDESC.DAT", testsupport::confdescBytes(conferenceNames()));
    tree.write("WC/KESTRAL.CFG",
               "BULLETIN=C:\\WC\\BULL5.TXT\r\n"
               "LOGFILE=C:\\LOGS\\UUCP.LOG\r\nLOGTYPE=WCUUCP\r\nNETNAME=UUCP Net\r\n");
    // The UUCP log is in place, so a missing log cannot be the reason the run ends.
    writeLogs(tree);

    testsupport::RunOptions options;
    options.env = tree.environment();
    options.cwd = tree.path("WC");
    const auto result = testsupport::runProgram(options);
    EXPECT_EQ(result.status, 2) << result.transcript();
    EXPECT_TRUE(result.hasErrorLine("Unable to handle wcUUCP on a system with 999 conferences."))
        << result.transcript();
    // The refusal has to come before the bulletin is created, or an unfinished one would be left
    // in WC.
    EXPECT_FALSE(std::filesystem::exists(tree.path("WC/BULL5.TXT")));
}

}  // namespace
}  // namespace kestral
