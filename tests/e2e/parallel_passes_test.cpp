// The log passes on worker threads against the same run on one thread: trees
// whose hubs hand state to one another (the current conference, the first-log
// flags, the kept date texts and version checks, counts that only add up in
// order), run many times with several thread counts, give the serial run's
// bulletins, screen lines and exit status byte for byte; so does a run that
// ends at a hub in the middle, one whose log a failing disk cuts short, and
// one whose host gives fewer workers, or none.
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/bbs_tree.h"

namespace kestral {
namespace {

namespace fs = std::filesystem;
using testsupport::BbsTree;
using testsupport::dosLines;
using testsupport::padTo;
using testsupport::RunResult;

const std::string kDashRule(70, '-');

std::string hubSettings(const std::string& log, const std::string& type,
                        const std::string& id = {}) {
    std::string text = "LOGFILE=C:\\LOGS\\" + log + "\r\nLOGTYPE=" + type + "\r\n";
    if (!id.empty()) text += "HUBID=" + id + "\r\n";
    return text + "NETNAME=" + type + " " + log + "\r\n";
}

const std::string kOutputs =
    "BBSNAME=Parallel Test BBS\r\n"
    "STALEDAYS=0\r\n"
    "BULLETIN=C:\\WC\\DISP\\BULL5.BBS\r\n"
    "HELLO=C:\\WC\\DISP\\HELLO.BBS\r\n"
    "TOMCAT=C:\\WC\\DISP\\TOMCAT.BBS\r\n"
    "WCMAIL=C:\\WC\\DISP\\WCMAIL.BBS\r\n";

// Fifteen hubs over every tool. What each log leaves for a later one:
// - GOMAIL1 ends in conference 7; GOMAIL2's "CONF :" line has no number of
//   its own and counts into whatever conference the hubs before it left;
// - WCGATE2's banner has no "IMPORT)": it records WCGATE1's kept date and time;
// - GOMAIL2, WILDM2 and VIAMAIL2 are their tools' second logs, whose
//   sent-mail sections are not counted;
// - WILDM2 has no version line: WILDM1's check stands for the run;
// - TNET2 counts -3 messages, once after a count that fills the 15 April
//   total: the sums depend on the order of the counts;
// - SHARED.LOG is read by two wcGATE hubs, GONE.LOG is missing; each of the
//   two adds its messages to the 15 April total that TNET2 has brought to
//   the 32-bit top: held there, and warned of once for the log.
std::string manyHubConfig() {
    return kOutputs + hubSettings("TNET1.LOG", "TNET", "NET1") +
           hubSettings("WCGATE1.LOG", "WCGATE") + hubSettings("GOMAIL1.LOG", "GOMAIL", "NET5") +
           hubSettings("GOMAIL2.LOG", "GOMAIL", "NET6") +
           hubSettings("GONE.LOG", "VIAMAIL", "NET9") +
           hubSettings("WILDM1.LOG", "WILDMAIL", "NET2") + hubSettings("UUCP.LOG", "WCUUCP") +
           hubSettings("PLAT1.LOG", "PLATINUM") + hubSettings("VIAMAIL1.LOG", "VIAMAIL", "NET4") +
           hubSettings("WCGATE2.LOG", "WCECHO") + hubSettings("WILDM2.LOG", "WILDMAIL", "NET3") +
           hubSettings("TNET2.LOG", "TNET", "NET7") +
           hubSettings("VIAMAIL2.LOG", "VIAMAIL", "NET8") + hubSettings("SHARED.LOG", "WCGATE") +
           hubSettings("SHARED.LOG", "WCGATE");
}

std::vector<std::string> wildmailLog(const std::string& id, bool withVersion) {
    std::vector<std::string> lines = {" Start Time: 01:00     04/15/1996"};
    if (withVersion) lines.push_back(padTo(" Version", 13) + "5.10");
    for (const std::string& line :
         {padTo("#  Conf: 00004 Local", 53) + "      5 sent", "@  From: " + id + " (1:2/3)",
          std::string("#  Conf#  Area"), padTo("#  00003 General", 45) + "      7 received",
          std::string("   end of list"), std::string(" Stop Time: 01:30")})
        lines.push_back(line);
    return lines;
}

std::vector<std::string> platinumLog() {
    return {kDashRule + " 04/15/96 01:00",
            "01:00 BEGIN TOSSER  Platinum Xpress Tosser v1.3",
            "01:00:01 + Conf# 00008 from 1:2/3",
            "01:00:03 END TOSSER",
            kDashRule + " 04/15/96 02:00",
            "02:00 BEGIN SCANNER",
            "02:00:01 Scanning - (00009) Net Area",
            padTo("02:00:02 > 1:2/3", 45) + "msgs:  4",
            "END SCANNER"};
}

std::vector<std::string> viamailLog(const std::string& id) {
    return {"------  Mon 15 Apr 1996",
            padTo("  01:00", 12) + "  From: " + id + " (1:2/4)",
            "  01:00:06 + Added msg #1 (1234 bytes) to 00010",
            "  01:00:08 Session done",
            "  01:00:09 Scanning Echomail",
            "  01:00:10 Synchronizing 2 msg(s) for 00011",
            "  01:00:11 Extracted msg #1"};
}

void writeManyHubTree(const BbsTree& tree) {
    testsupport::MakewildSpec makewild;
    makewild.layout = 3;
    makewild.versionText = "3.90";
    makewild.maxConference = 20;
    makewild.maxFileAreas = 10;
    tree.write("WC/MAKEWILD.DAT", testsupport::makewildBytes(makewild));
    std::vector<std::string> names;
    for (int i = 0; i <= 20; ++i) names.push_back("Conference " + std::to_string(i));
    names[12] = "UUCP News";
    tree.write("WC/CONFDESC.DAT", testsupport::confdescBytes(names));
    tree.write("WC/KESTRAL.CFG", manyHubConfig());
    tree.makeFolder("WC/DISP");
    tree.write("LOGS/TNET1.LOG",
               dosLines({"Hub name: NET1", "TNET started 04-15-96 01:00", "IMPORT started",
                         "12 messages into #1", "IMPORT completed successfully",
                         "Completed on 96-04-15 01:05:00", "TNET started 04-14-96 02:00",
                         "EXPORT started", "3 messages from #2", "EXPORT completed"}));
    tree.write(
        "LOGS/TNET2.LOG",
        dosLines({"Hub name: NET7", "TNET started 04-13-96 01:00", "IMPORT started",
                  "-3 messages into #1", "9 messages into #2", "IMPORT completed successfully",
                  "Completed on 96-04-13 11:05pm", "TNET started 04-15-96 05:00", "IMPORT started",
                  "2147483647 messages into #5", "-3 messages into #5"}));
    tree.write("LOGS/WCGATE1.LOG",
               dosLines({"wcGATE v4.0 starting (IMPORT) 04/14/96 02:00:00",
                         "  - Imported 5 msgs into 13", "  > Sent auto response to John",
                         "  > Exporting message to: 1:2/3", "wcGATE Ending"}));
    tree.write("LOGS/WCGATE2.LOG",
               dosLines({"wcECHO v4.1 starting", "  - Imported 2 msgs into 14", "wcECHO Ending"}));
    tree.write("LOGS/GOMAIL1.LOG",
               dosLines({"GOMail 1.0 (c) 92-96", "Started 04/15/96 at 01:00", "From - NET5 (1:2/5)",
                         "CONF 6: General  Toss : 9", "Creating packets", "Scanned",
                         "CONF 7: Local  Fwrd : 2", "Finished"}));
    tree.write("LOGS/GOMAIL2.LOG",
               dosLines({"Started 04/14/96 at 03:00", "From - NET6 (1:2/6)", "CONF : Toss : 4",
                         "Creating packets", "Scanned", "CONF 7: Local  Fwrd : 5", "Finished"}));
    tree.write("LOGS/WILDM1.LOG", dosLines(wildmailLog("NET2", true)));
    tree.write("LOGS/WILDM2.LOG", dosLines(wildmailLog("NET3", false)));
    tree.write("LOGS/UUCP.LOG",
               dosLines({"wcUUCP Starting Import at 01:00:00 on 04/15/96",
                         "  * Imported 6 messages into conference UUCP News (alt.bbs)",
                         "wcUUCP Import Ending"}));
    tree.write("LOGS/PLAT1.LOG", dosLines(platinumLog()));
    tree.write("LOGS/VIAMAIL1.LOG", dosLines(viamailLog("NET4")));
    tree.write("LOGS/VIAMAIL2.LOG", dosLines(viamailLog("NET8")));
    tree.write("LOGS/SHARED.LOG", dosLines({"wcGATE v4.0 starting (IMPORT) 04/15/96 04:00:00",
                                            "  - Imported 20000 msgs into 15", "wcGATE Ending"}));
}

// What a run shows and leaves: its exit status, its screen lines, its
// warnings and every file under WC/DISP.
struct Outcome {
    int status = -1;
    std::string out, err;
    std::map<std::string, std::string> bulletins;
};

// The run on that many threads, of the program or of a program that runs it.
Outcome runWith(const BbsTree& tree, int threads, testsupport::RunOptions options = {},
                const std::string& executable = KESTRAL_BINARY) {
    for (const auto& entry : fs::directory_iterator(tree.path("WC/DISP"))) fs::remove(entry.path());
    std::vector<std::string> env = tree.environment();
    env.insert(env.end(), options.env.begin(), options.env.end());
    options.env = std::move(env);
    options.env.push_back("KESTRAL_THREADS=" + std::to_string(threads));
    options.cwd = tree.path("WC");
    const RunResult r = testsupport::runExecutable(executable, options);
    Outcome outcome{r.status, r.out, r.err, {}};
    for (const auto& entry : fs::directory_iterator(tree.path("WC/DISP")))
        outcome.bulletins[entry.path().filename().string()] =
            tree.read("WC/DISP/" + entry.path().filename().string());
    return outcome;
}

void expectSameAsSerial(const BbsTree& tree, const Outcome& serial,
                        const testsupport::RunOptions& options = {}) {
    for (const int threads : {2, 3, 8, 16}) {
        for (int round = 0; round < 8; ++round) {
            const Outcome parallel = runWith(tree, threads, options);
            ASSERT_EQ(parallel.status, serial.status) << threads << " threads\n" << parallel.out;
            ASSERT_EQ(parallel.out, serial.out) << threads << " threads";
            ASSERT_EQ(parallel.err, serial.err) << threads << " threads";
            ASSERT_EQ(parallel.bulletins, serial.bulletins) << threads << " threads";
        }
    }
}

TEST(ParallelPasses, ManyHubsHandingStateOnGiveTheSerialBulletins) {
    BbsTree tree("many-hubs");
    writeManyHubTree(tree);
    const Outcome serial = runWith(tree, 1);
    ASSERT_EQ(serial.status, 0) << serial.out;
    ASSERT_EQ(serial.bulletins.size(), 4u);
    // TNET2's count at the 32-bit top is warned about, once, and so is the
    // sum of SHARED.LOG's two hubs.
    EXPECT_EQ(
        serial.err,
        "kestral: C:\\LOGS\\TNET2.LOG: a count beyond 2,147,483,647 was held at that value\n"
        "kestral: C:\\LOGS\\SHARED.LOG: a count beyond 2,147,483,647 was held at that value\n");
    // The carried conference: GOMAIL2's 4 messages of 14 April went into
    // conference 7, where GOMAIL1's last line left it.
    const std::string& summary = serial.bulletins.at("BULL5.BBS");
    ASSERT_NE(summary.find("@0B@Conference 7              @0F@     0@0F@   2 @0B@     4@0B@   0 "),
              std::string::npos)
        << summary;
    expectSameAsSerial(tree, serial);
}

// A BBS of 32,760 conferences, whose traffic tables are too large for every
// worker to have one of its own: the workers keep only the rows they count
// into. WIDE.LOG counts into 4,000 conferences, more than a worker's share
// of rows on 16 threads, so that there it is scanned in its turn. (No wcUUCP
// hub: wcUUCP cannot serve so many conferences.)
TEST(ParallelPasses, ABbsOfManyConferencesGivesTheSerialBulletins) {
    BbsTree tree("many-conferences");
    writeManyHubTree(tree);
    testsupport::MakewildSpec makewild;
    makewild.layout = 4;
    makewild.versionText = "4.10";
    makewild.maxConference = 32760;
    makewild.maxFileAreas = 10;
    tree.write("WC/MAKEWILD.DAT", testsupport::makewildBytes(makewild));
    std::vector<std::string> names;
    for (int i = 0; i <= 20; ++i) names.push_back("Conference " + std::to_string(i));
    tree.write("WC/CONFDESC.DAT",
               testsupport::confdescBytes(names, testsupport::confdescRecordSize(4, 10)));
    std::string config = manyHubConfig();
    const std::string uucp = hubSettings("UUCP.LOG", "WCUUCP");
    config.replace(config.find(uucp), uucp.size(), hubSettings("WIDE.LOG", "WCGATE"));
    tree.write("WC/KESTRAL.CFG", config);
    std::vector<std::string> wide = {"wcGATE v4.0 starting (IMPORT) 04/15/96 03:00:00"};
    for (int conference = 30000; conference > 26000; --conference)
        wide.push_back("  - Imported 1 msgs into " + std::to_string(conference));
    wide.push_back("wcGATE Ending");
    tree.write("LOGS/WIDE.LOG", dosLines(wide));
    const Outcome serial = runWith(tree, 1);
    ASSERT_EQ(serial.status, 0) << serial.out << serial.err;
    ASSERT_NE(serial.bulletins.at("BULL5.BBS").find("@0F@26,001 "), std::string::npos);
    expectSameAsSerial(tree, serial);
}

// A log of megabytes: the tree's small log of the tool over and over, each
// time of another date (the month and day of its date texts changed), with
// filler lines between the runs and now and then one longer than a reader
// keeps. Its latest dates lie at its end.
std::string largeLog(const BbsTree& tree, const std::string& name) {
    const std::string run = tree.read("LOGS/" + name);
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string log;
    for (int r = 0; log.size() < (3u << 19); ++r) {
        char month[3], day[3];
        std::snprintf(month, sizeof month, "%02d", 1 + (r / 28) % 4);
        std::snprintf(day, sizeof day, "%02d", 1 + r % 28);
        std::string dated = run;
        auto swap = [&](const std::string& from, const std::string& to) {
            for (std::size_t at = dated.find(from); at != std::string::npos;
                 at = dated.find(from, at + to.size()))
                dated.replace(at, from.size(), to);
        };
        for (const char* d : {"13", "14", "15"}) {
            const std::string m = std::string(month), dd = std::string(day);
            swap(std::string("04-") + d + "-96", m + "-" + dd + "-96");
            swap(std::string("96-04-") + d, "96-" + m + "-" + dd);
            swap(std::string("04/") + d + "/96", m + "/" + dd + "/96");
            swap(std::string(d) + " Apr 1996", dd + " " + kMonths[std::stoi(m) - 1] + " 1996");
        }
        log += dated;
        log += dosLines({padTo("  filler between runs " + std::to_string(r), 90)});
        if (r % 97 == 0) log += std::string(40000, 'z') + " Started 01/01/96\r\n";
    }
    return log;
}

// Logs of 1.5 MB for most tools: read ahead in ranges by the workers that
// have no hub left, they give the serial run's bulletins.
TEST(ParallelPasses, LargeLogsReadByIdleWorkersGiveTheSerialBulletins) {
    BbsTree tree("large-logs");
    writeManyHubTree(tree);
    for (const char* name : {"TNET1.LOG", "WCGATE1.LOG", "GOMAIL1.LOG", "WILDM1.LOG", "UUCP.LOG",
                             "PLAT1.LOG", "VIAMAIL1.LOG"})
        tree.write(std::string("LOGS/") + name, largeLog(tree, name));
    const Outcome serial = runWith(tree, 1);
    ASSERT_EQ(serial.status, 0) << serial.out << serial.err;
    // WCGATE1's last transfer is its log's last run, 1.5 MB into it.
    ASSERT_NE(serial.bulletins.at("BULL5.BBS").find("Apr  5th  02:00    @0E@WCGATE WCGATE1.LOG"),
              std::string::npos)
        << serial.bulletins.at("BULL5.BBS");
    expectSameAsSerial(tree, serial);
}

// Resource limits are a POSIX host's (setrlimit, and root's setpriv).
#if !defined(_WIN32)

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers' runtime needs far more address space
#else
constexpr bool kSanitized = false;
#endif

// An account no process runs as: a limit on its processes binds the run alone.
constexpr const char* kIdleAccount = "54321";

// A worker the host cannot start is not there: with no thread to be had
// (ulimit -u 1) or an address space of 64 MB (ulimit -v), eight workers asked
// for give the serial run's status, words and bulletins.
TEST(ParallelPasses, WorkersTheHostCannotStartCostNothing) {
    if (kSanitized) GTEST_SKIP() << "a sanitized program cannot run in a small address space";
    BbsTree tree("limited");
    writeManyHubTree(tree);
    fs::permissions(tree.path("WC/DISP"), fs::perms::all);
    const Outcome serial = runWith(tree, 1);
    ASSERT_EQ(serial.status, 0) << serial.out;

    struct Case {
        const char* name;
        testsupport::RunOptions limits;
        std::string executable;
    };
    std::vector<Case> cases;
    cases.push_back({"address space of 64 MB", {}, KESTRAL_BINARY});
    cases.back().limits.addressSpaceLimit = 64u << 20;
    // Root's processes are not counted against a limit: the run is made as
    // another account's.
    if (::geteuid() != 0) {
        cases.push_back({"no thread to be had", {}, KESTRAL_BINARY});
    } else if (::access("/usr/bin/setpriv", X_OK) == 0) {
        cases.push_back({"no thread to be had", {}, "/usr/bin/setpriv"});
        cases.back().limits.args = {std::string("--reuid=") + kIdleAccount,
                                    std::string("--regid=") + kIdleAccount, "--clear-groups",
                                    KESTRAL_BINARY};
    } else {
        std::cout << "[  SKIPPED ] no thread to be had: setpriv is missing\n";
    }
    if (cases.size() > 1) cases.back().limits.processLimit = 1;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome limited = runWith(tree, 8, c.limits, c.executable);
        if (limited.status == 126 || limited.out.empty()) {
            std::cout << "[  SKIPPED ] " << c.name << ": the program could not be started so\n"
                      << limited.err;
            continue;
        }
        EXPECT_EQ(limited.status, serial.status) << limited.out << limited.err;
        EXPECT_EQ(limited.out, serial.out);
        EXPECT_EQ(limited.err, serial.err);
        EXPECT_EQ(limited.bulletins, serial.bulletins);
    }
}

#endif

// Each row: a log made to stop the run, at the fourth of five hubs; the later
// hubs' logs exist, but one is missing, whose line must not be shown.
struct StopCase {
    const char* name;
    const char* log;  // empty: a folder stands where the log should be
    int status;
};

// A row shows as its name, in a failure's message as in the test's own name.
void PrintTo(const StopCase& row, std::ostream* out) {
    *out << row.name;
}

class ParallelStop : public testing::TestWithParam<StopCase> {};

TEST_P(ParallelStop, EndsAtTheSameHubWithNothingFromLaterOnes) {
    BbsTree tree("stop");
    writeManyHubTree(tree);
    tree.write("WC/KESTRAL.CFG", kOutputs + hubSettings("TNET1.LOG", "TNET", "NET1") +
                                     hubSettings("WCGATE1.LOG", "WCGATE") +
                                     hubSettings("GOMAIL1.LOG", "GOMAIL", "NET5") +
                                     hubSettings("BAD.LOG", "WILDMAIL", "NET2") +
                                     hubSettings("GONE.LOG", "TNET", "NET3") +
                                     hubSettings("PLAT1.LOG", "PLATINUM"));
    if (*GetParam().log)
        tree.write("LOGS/BAD.LOG", GetParam().log);
    else
        tree.makeFolder("LOGS/BAD.LOG");
    const Outcome serial = runWith(tree, 1);
    ASSERT_EQ(serial.status, GetParam().status) << serial.out;
    EXPECT_EQ(serial.out.find("GONE.LOG"), std::string::npos) << serial.out;
    expectSameAsSerial(tree, serial);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, ParallelStop,
    testing::Values(StopCase{"ObsoleteVersion",
                             " Start Time: 01:00     04/15/1996\r\n Version 4\r\n", 2},
                    StopCase{"LogIsAFolder", "", 2}),
    [](const testing::TestParamInfo<StopCase>& row) { return std::string(row.param.name); });

// A later hub of a tool that checks its version once a run is scanned ahead
// as if an earlier hub had checked it. Each row: the first WILDMail log, then
// a later one with an obsolete version line. Where the first has no run, the
// check falls to the later one and ends the run there; where it has one, the
// later log's version line is never looked at.
struct VersionCase {
    const char* name;
    std::vector<std::string> first;
    int status;
};

void PrintTo(const VersionCase& row, std::ostream* out) {
    *out << row.name;
}

class ParallelVersionCheck : public testing::TestWithParam<VersionCase> {};

TEST_P(ParallelVersionCheck, FallsWhereOneThreadFindsIt) {
    BbsTree tree("version");
    writeManyHubTree(tree);
    tree.write("LOGS/FIRST.LOG", dosLines(GetParam().first));
    tree.write("LOGS/LATER.LOG",
               " Start Time: 01:00     04/15/1996\r\n Version 4\r\n"
               "@  From: NET3 (1:2/3)\r\n Stop Time: 01:30\r\n");
    tree.write("WC/KESTRAL.CFG", kOutputs + hubSettings("FIRST.LOG", "WILDMAIL", "NET2") +
                                     hubSettings("TNET1.LOG", "TNET", "NET1") +
                                     hubSettings("LATER.LOG", "WILDMAIL", "NET3") +
                                     hubSettings("PLAT1.LOG", "PLATINUM"));
    const Outcome serial = runWith(tree, 1);
    ASSERT_EQ(serial.status, GetParam().status) << serial.out;
    expectSameAsSerial(tree, serial);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, ParallelVersionCheck,
    testing::Values(VersionCase{"FirstLogWithoutARun", {"nothing but a note"}, 2},
                    VersionCase{"FirstLogChecked", wildmailLog("NET2", true), 0}),
    [](const testing::TestParamInfo<VersionCase>& row) { return std::string(row.param.name); });

#if !defined(_WIN32)

// A disk that fails part-way through one log: a log of 3 MB whose reading
// fails a little short of its first megabyte, well after the first reads, as
// the fourth of seven hubs; the later hubs' logs exist but one, whose line
// must not be shown. Each row is a hub of another kind of job: a tool whose
// later hubs are scanned with its kept texts unknown, one whose later hubs are
// scanned as if its version had been checked (GOMail), and one that reads
// CONFDESC.DAT first.
struct ReadFailureCase {
    const char* name;
    const char* type;
    const char* id;
    std::vector<std::string> run;  // repeated to fill the log
};

void PrintTo(const ReadFailureCase& row, std::ostream* out) {
    *out << row.name;
}

class ParallelReadFailure : public testing::TestWithParam<ReadFailureCase> {};

TEST_P(ParallelReadFailure, EndsAtTheSameHubAsOneThread) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the failing disk cannot be loaded ahead of AddressSanitizer's runtime";
#endif
    const ReadFailureCase& row = GetParam();
    BbsTree tree("read-failure");
    writeManyHubTree(tree);
    tree.write(
        "WC/KESTRAL.CFG",
        kOutputs + hubSettings("TNET1.LOG", "TNET", "NET1") + hubSettings("WCGATE1.LOG", "WCGATE") +
            hubSettings("GOMAIL1.LOG", "GOMAIL", "NET5") +
            hubSettings("BAD.LOG", row.type, row.id) + hubSettings("GONE.LOG", "TNET", "NET8") +
            hubSettings("PLAT1.LOG", "PLATINUM") + hubSettings("GOMAIL2.LOG", "GOMAIL", "NET6"));
    std::string log;
    while (log.size() < (3u << 20)) log += dosLines(row.run);
    tree.write("LOGS/BAD.LOG", log);
    testsupport::RunOptions failing;
    failing.env = {std::string("LD_PRELOAD=") + KESTRAL_FAILING_READ_LIBRARY,
                   "FAILING_READ_FILE=BAD.LOG", "FAILING_READ_AT=1000003"};
    const Outcome serial = runWith(tree, 1, failing);
    ASSERT_EQ(serial.status, 2) << serial.out;
    EXPECT_NE(serial.err.find("BAD.LOG"), std::string::npos) << serial.err;
    EXPECT_EQ(serial.out.find("GONE.LOG"), std::string::npos) << serial.out;
    EXPECT_TRUE(serial.bulletins.empty());
    expectSameAsSerial(tree, serial, failing);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ParallelReadFailure,
    testing::Values(ReadFailureCase{"TnetOnItsOwn",
                                    "TNET",
                                    "NET3",
                                    {"Hub name: NET3", "TNET started 04-15-96 01:00",
                                     "IMPORT started", "1 messages into #1",
                                     "IMPORT completed successfully",
                                     "Completed on 96-04-15 01:05:00"}},
                    ReadFailureCase{"GomailBeforeItsLaterHub",
                                    "GOMAIL",
                                    "NET9",
                                    {"Started 04/15/96 at 01:00", "From - NET9 (1:2/9)",
                                     "CONF 6: General  Toss : 1", "Creating packets", "Finished"}},
                    ReadFailureCase{"WcuucpByItsNames",
                                    "WCUUCP",
                                    "",
                                    {"wcUUCP Starting Import at 01:00:00 on 04/15/96",
                                     "  * Imported 1 messages into conference UUCP News (alt.bbs)",
                                     "wcUUCP Import Ending"}}),
    [](const testing::TestParamInfo<ReadFailureCase>& row) { return std::string(row.param.name); });

#endif

}  // namespace
}  // namespace kestral
