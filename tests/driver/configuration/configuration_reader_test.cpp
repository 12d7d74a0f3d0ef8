// Reading KESTRAL.CFG from a file into the configuration.
#include "driver/configuration/configuration_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scan/mail_tools.h"
#include "shared/run_stop.h"
#include "support/bbs_tree.h"

namespace kestral::driver {
namespace {

using testsupport::BbsTree;
using testsupport::dosLines;

// Reads text as C:\KESTRAL.CFG, drive C being a fresh folder.
struct ConfigurationFixture {
    // Each fixture has a tree of its own, so no case sees the files of another.
    BbsTree tree{"cfg"};
    platform::DriveMap drives;
    Configuration config;

    explicit ConfigurationFixture(const std::string& text) {
        tree.write("KESTRAL.CFG", text);
        // Drive letters index the array from A as 0, so 2 is drive C, and "C:\KESTRAL.CFG" leads
        // to the file written just above.
        drives.hostRoot[2] = tree.root.string();
    }
    // Reading is kept out of the constructor so that a test can build the fixture first and put
    // only this call where it watches for a RunStop. If the read throws, config keeps its default
    // values.
    void read() { config = readConfiguration(drives, "C:\\KESTRAL.CFG", "From MAKEWILD"); }
};

// Every line, the last included, ends in CR LF, so more lines can be appended directly, as the
// case with 15 output lines does.
std::string repeated(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line + "\r\n";
    return out;
}

struct ReadCase {
    std::string name;
    std::string text;
    // Runs on the finished configuration. A failed ASSERT inside it leaves only this function,
    // which is enough to keep a missing hub from being indexed.
    std::function<void(const Configuration&)> check;
};

TEST(ReadConfiguration, ReadsEachKeyAsItsLineSays) {
    // Longer than the 58 characters a network name may have, so 12 of these are cut off.
    const std::string seventy(70, 'n');
    const std::vector<ReadCase> cases = {
        {"keys in any case, values trimmed and upper-cased",
         dosLines({"logfile=c:\\tnet\\tnet.log  ", "  LOGFILE=C:\\IGNORED.LOG"}),
         [](const Configuration& c) {
             // One hub, not two: the second LOGFILE= line is indented, and a key counts only at
             // the very start of its line.
             ASSERT_EQ(c.hubs.size(), 1u);
             EXPECT_EQ(c.hubs[0].logFileName, "C:\\TNET\\TNET.LOG");
         }},
        {"BBSNAME= keeps case and blanks; without a value the MAKEWILD name stays",
         dosLines({"BBSNAME=", "bbsname=  The Roost BBS "}),
         [](const Configuration& c) { EXPECT_EQ(c.bbsName, "  The Roost BBS "); }},
        {"a key with nothing after it is ignored, one blank is a value",
         dosLines({"BULLETIN=", "BULLETIN= ", "hello=c:\\wc\\hello.bbs cls"}),
         [](const Configuration& c) {
             // The first BULLETIN= line has nothing after the sign and leaves no entry. The second
             // has one blank, which is kept in the stored line.
             EXPECT_EQ(c.outputs,
                       (std::vector<std::string>{"BULLETIN= ", "HELLO=C:\\WC\\HELLO.BBS CLS"}));
         }},
        {"output lines in file order, key included",
         dosLines({"TOMCAT=c:\\tc\\welcome.bbs", "WCMAIL=C:\\WM\\W.BBS", "BULLETIN=C:\\B.RIP"}),
         [](const Configuration& c) {
             EXPECT_EQ(c.outputs,
                       (std::vector<std::string>{"TOMCAT=C:\\TC\\WELCOME.BBS",
                                                 "WCMAIL=C:\\WM\\W.BBS", "BULLETIN=C:\\B.RIP"}));
         }},
        {"log types by their first characters; an unknown one leaves the type",
         dosLines({"LOGFILE=A",      "LOGTYPE=WILDMAIL", "LOGFILE=B",   "LOGTYPE= wildmail",
                   "LOGFILE=C",      "LOGTYPE=WILDM",    "LOGFILE=D",   "LOGTYPE=WCGATE",
                   "LOGFILE=E",      "LOGTYPE=wcecho",   "LOGFILE=F",   "LOGTYPE=TNET",
                   "LOGTYPE=FIDO",   "LOGFILE=G",        "LOGTYPE=TNE", "LOGFILE=H",
                   "LOGTYPE=GOMAIL", "LOGTYPE=platinum", "LOGFILE=I",   "LOGTYPE=VIAMAIL",
                   "LOGFILE=J",      "LOGTYPE=WCUUCP"}),
         [](const Configuration& c) {
             std::vector<LogType> types;
             for (const auto& h : c.hubs) types.push_back(h.logType);
             // Hub C shows that "WILDM" is enough for WILDMail, while "TNE" for hub G is too short
             // and leaves None. Hub F keeps TNET after the unknown FIDO, but hub H goes from
             // GOMail to Platinum, because a later known type replaces an earlier one.
             EXPECT_EQ(types, (std::vector<LogType>{
                                  LogType::Wildmail, LogType::Wildmail, LogType::Wildmail,
                                  LogType::Wcgate, LogType::Wcgate, LogType::Tnet, LogType::None,
                                  LogType::Platinum, LogType::Viamail, LogType::Wcuucp}));
             // wcECHO shares wcGATE's type but keeps its own name.
             std::vector<std::string_view> names;
             for (const auto& h : c.hubs) names.push_back(scan::toolNameOf(h));
             EXPECT_EQ(names, (std::vector<std::string_view>{
                                  "WILDMail", "WILDMail", "WILDMail", "wcGATE", "wcECHO", "TNET",
                                  "", "Platinum Xpress", "ViaMail", "wcUUCP"}));
         }},
        {"the first hub id wins, with one blank on each side",
         dosLines({"HUBID=early", "LOGFILE=A", "HUBID=  hub1 ", "HUBID=HUB2", "LOGFILE=B",
                   "HUBID=   ", "HUBID=net9"}),
         [](const Configuration& c) {
             ASSERT_EQ(c.hubs.size(), 2u);
             // "early" comes before any LOGFILE= line and has no hub to go to. "  hub1 " is then
             // trimmed, upper-cased and given its two blanks, and HUB2 comes too late to replace
             // it.
             EXPECT_EQ(c.hubs[0].hubId, " HUB1 ");
             EXPECT_EQ(c.hubs[1].hubId, " NET9 ");  // blanks alone are no id
         }},
        {"network names keep case, are trimmed and cut to 58 characters",
         dosLines({"NETNAME=before any hub", "LOGFILE=A", "NETNAME=first", "NETNAME=  FidoNet  ",
                   "LOGFILE=B", "NETNAME=" + seventy}),
         [seventy](const Configuration& c) {
             ASSERT_EQ(c.hubs.size(), 2u);
             // Unlike the hub id, the last NETNAME= line of a hub wins, so "FidoNet" replaces
             // "first".
             EXPECT_EQ(c.hubs[0].networkName, "FidoNet");
             EXPECT_EQ(c.hubs[1].networkName, seventy.substr(0, 58));
         }},
        {"lines end at CR, CR LF or LF", "LOGFILE=A\rLOGTYPE=TNET\r\nHUBID=X\nNETNAME=Net",
         [](const Configuration& c) {
             // The text uses each of the three line ends once and stops without one after "Net";
             // that last line must still be read.
             ASSERT_EQ(c.hubs.size(), 1u);
             EXPECT_EQ(c.hubs[0].logType, LogType::Tnet);
             EXPECT_EQ(c.hubs[0].hubId, " X ");
             EXPECT_EQ(c.hubs[0].networkName, "Net");
         }},
        {"of two HIGHLIGHT= lines the last counts", dosLines({"HIGHLIGHT=1-3", "HIGHLIGHT=9"}),
         [](const Configuration& c) {
             EXPECT_TRUE(c.highlightGiven);
             // The second list replaces the first instead of adding to it, so conference 1 from
             // "1-3" is gone.
             EXPECT_FALSE(contains(c.highlight, 1));
             EXPECT_TRUE(contains(c.highlight, 9));
         }},
        {"an EXCLUDE= list is cut at its bad item", dosLines({"EXCLUDE=3,9-2,12"}),
         [](const Configuration& c) {
             EXPECT_TRUE(contains(c.exclude, 3));
             // The bad range 9-2 ends the list: 3, read before it, stays, and 12, after it, is not
             // reached. The run goes on, whereas a bad HIGHLIGHT= list stops it.
             EXPECT_FALSE(contains(c.exclude, 12));
             EXPECT_FALSE(c.highlightGiven);
         }},
        {"15 output lines at most; later output and HIGHLIGHT= lines are ignored",
         repeated("BULLETIN=C:\\WC\\BULL1.BBS", 15) +
             dosLines({"BULLETIN=C:\\WC\\BULL16.BBS", "HIGHLIGHT=5-1", "HELLO=C:\\H.BBS"}),
         [](const Configuration& c) {
             EXPECT_EQ(c.outputs.size(), 15u);
             // All 15 accepted lines give 1. A 16 here would mean that the line beyond the limit
             // was still searched for a number.
             EXPECT_EQ(c.bulletinNumber, 1);
             // HIGHLIGHT=5-1 would end the run if it were parsed, so getting here at all shows
             // that the line was passed over unread.
             EXPECT_FALSE(c.highlightGiven);
         }},
        {"the last BULLETIN= line that gives a number sets the bulletin number",
         dosLines({"BULLETIN=C:\\WC\\DISP\\BULL12.BBS CLS", "BULLETIN=C:\\WC\\BULLETIN.BBS"}),
         [](const Configuration& c) { EXPECT_EQ(c.bulletinNumber, 12); }},
        {"15 hubs are allowed", repeated("LOGFILE=X", 15),
         [](const Configuration& c) { EXPECT_EQ(c.hubs.size(), 15u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigurationFixture f(c.text);
        // A throw here ends the whole test, and the cases after it are not run.
        ASSERT_NO_THROW(f.read());
        c.check(f.config);
    }
}

struct FailCase {
    std::string name;
    std::string text;
    // Also decides which message is expected: the bad format text for FatalConfiguration, the
    // highlight text for ErrorReport.
    StopKind kind;
    std::string explanation;  // what the run says on standard error of a bad format
};

TEST(ReadConfiguration, EndsTheRunOnEveryFailureWhileTheFileIsOpen) {
    const std::vector<FailCase> cases = {
        {"a 16th LOGFILE= line", repeated("LOGFILE=X", 16), StopKind::FatalConfiguration,
         "line 16, LOGFILE=: a hub beyond the 15 a configuration may hold"},
        {"a HIGHLIGHT= number too large for its field", dosLines({"BBSNAME=X", "HIGHLIGHT=40000"}),
         StopKind::FatalConfiguration,
         "line 2, HIGHLIGHT=: \"40000\" is too large for a conference number"},
        {"an EXCLUDE= number too large for its field", dosLines({"EXCLUDE=1,70000"}),
         StopKind::FatalConfiguration,
         "line 1, EXCLUDE=: \"70000\" is too large for a conference number"},
        {"a bulletin number too large for its field", dosLines({"BULLETIN=C:\\BULL40000.BBS"}),
         StopKind::FatalConfiguration, "line 1, BULLETIN=: the bulletin number 40000 is too large"},
        {"a HIGHLIGHT= list that does not parse", dosLines({"HIGHLIGHT=5-1"}),
         StopKind::ErrorReport, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigurationFixture f(c.text);
        try {
            f.read();
            // Reached only when nothing was thrown. It records the failure and lets the loop go on
            // to the next case.
            ADD_FAILURE() << "the run went on";
        } catch (const RunStop& stop) {
            EXPECT_EQ(stop.kind, c.kind);
            if (c.kind == StopKind::FatalConfiguration)
                EXPECT_EQ(stop.message, kBadFormatMessage);
            else
                EXPECT_EQ(stop.message, kHighlightErrorMessage);
            // The comparison is made for both kinds, so a bad HIGHLIGHT= list must come with an
            // empty explanation.
            EXPECT_EQ(stop.explanation, c.explanation);
        }
    }
}

TEST(ReadConfiguration, AFileThatCannotBeReadHasABadFormat) {
    for (const char* name : {"C:\\MISSING.CFG", "C:\\FOLDER"}) {
        SCOPED_TRACE(name);
        // Only the drive map of this fixture is used; its empty KESTRAL.CFG is not the file being
        // read.
        ConfigurationFixture f("");
        // Makes the second name exist as a folder, so the two names cover a path with nothing
        // there and a path that cannot be read as a file.
        f.tree.makeFolder("FOLDER");
        try {
            readConfiguration(f.drives, name, "From MAKEWILD");
            ADD_FAILURE() << "the run went on";
        } catch (const RunStop& stop) {
            EXPECT_EQ(stop.kind, StopKind::FatalConfiguration);
            EXPECT_EQ(stop.message, kBadFormatMessage);
        }
    }
}

}  // namespace
}  // namespace kestral::driver
