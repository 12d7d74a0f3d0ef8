// kestral --check against the real run: each small tree is made twice, the
// check run on one and the program on the other, and the check's verdict
// must be the run's outcome. The check's finding names the file in both forms
// and, for a fault inside the configuration, its line and key; it never
// prints a control byte raw.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "reliability/fault_support.h"
#include "support/bbs_tree.h"

namespace kestral::e2e {
namespace {

namespace fs = std::filesystem;
using reliability::ripHello;
using reliability::ScopedTmpfs;
using reliability::TreeOptions;
using reliability::withConfig;
using reliability::writeFaultTree;
using testsupport::BbsTree;
using testsupport::RunOptions;
using testsupport::RunResult;

// The lines of the fault tree's KESTRAL.CFG: 1 BBSNAME=, 2 BULLETIN=, 3 HELLO=,
// then the extra lines, then the hub's LOGFILE= line.
constexpr int kFirstExtraLine = 4;

// The result the check must give: the tests expect exit status 0 for Success and 1 for Problem. A
// warning does not make a Problem, so a case can expect a finding and still be Success, as the
// partly read HIGHLIGHT= list does.
enum class Verdict { Success, Problem };
// What the run does on the same tree: as the check says, or (a configuration
// with no setting line) ends normally with nothing written.
enum class RunAgrees { Yes, EndsNormallyAnyway };

// Filled with designated initializers, which must follow the order of the members, so moving a
// member here means moving it in cases() too. A case that sets nothing but its name stands for the
// plain fault tree, checked with --check and run without arguments.
struct PredictionCase {
    const char* name = "";
    TreeOptions options = {};
    // Called once for each of the two trees, so it must make the same change both times; it gets
    // the tree as its argument because the two have different roots.
    std::function<void(const BbsTree&)> change = nullptr;  // after the tree is written
    // When a case names a configuration, checkArgs and runArgs must name the same one; otherwise
    // the two outcomes answer different questions and comparing them proves nothing.
    std::vector<std::string> checkArgs = {"--check"};
    std::vector<std::string> runArgs = {};
    std::string drives = {};  // KESTRAL_DRIVES below "C=<tree>", or empty
    Verdict verdict = Verdict::Success;
    // Texts one finding line holds together ({root} is the tree's host folder).
    std::vector<std::string> finding = {};
    // Texts no finding line holds.
    std::vector<std::string> absent = {};
    // EndsNormallyAnyway is for a file the run can read but finds no setting in: the check ends
    // with 1 while the run ends with 0, so the two are not compared.
    RunAgrees run = RunAgrees::Yes;
    // What the run says on standard error, when it says something of its own.
    std::string runExplains = {};
};

// Expected texts are written once but matched against two trees with different folders, so the
// root is filled in only when a text is used. For a tree at /tmp/t, "D={root}/missing" becomes
// "D=/tmp/t/missing".
std::string withRoot(std::string text, const BbsTree& tree) {
    // Each pass searches from the start again and ends when no placeholder is left, so the root
    // path must not contain "{root}" itself. The 6 is the length of the placeholder.
    for (std::size_t at; (at = text.find("{root}")) != std::string::npos;)
        text.replace(at, 6, tree.root.string());
    return text;
}

// The case's change comes after the fault tree is written, because several changes remove or
// extend files that must already be there.
void makeTree(const BbsTree& tree, const PredictionCase& c) {
    writeFaultTree(tree, c.options);
    // Calling an empty std::function throws std::bad_function_call, so a case with a null change
    // has to be passed over here.
    if (c.change) c.change(tree);
}

// The check and the run both start through here, so that for one case they differ in tree and
// arguments alone and a different outcome cannot come from the environment or the folder.
RunResult runIn(const BbsTree& tree, const PredictionCase& c, std::vector<std::string> args) {
    RunOptions options;
    options.args = std::move(args);
    options.env = tree.environment();
    // Relies on the first entry of environment() being KESTRAL_DRIVES=. The case's drives are
    // joined to that value after a semicolon, next to drive C, instead of being added as an entry
    // of their own.
    if (!c.drives.empty()) options.env[0] += ";" + withRoot(c.drives, tree);
    // The configuration is looked for in the current directory, so both programs have to start in
    // WC to find the tree's own KESTRAL.CFG.
    options.cwd = tree.path("WC");
    return testsupport::runProgram(options);
}

// Keeps the order of the report. Only the prefix decides, so indented detail lines, the closing
// verdict and the "... and N more like it" line are not findings here.
std::vector<std::string> findingLines(const RunResult& result) {
    std::vector<std::string> found;
    for (const std::string& line : result.lines)
        if (line.starts_with("problem: ") || line.starts_with("warning: ")) found.push_back(line);
    return found;
}

// The texts must all stand on this one line, in whatever order; a finding spread over two lines
// does not count. An empty list gives true, which is why the caller tests for that first.
bool holdsAll(const std::string& line, const std::vector<std::string>& texts, const BbsTree& tree) {
    for (const std::string& text : texts)
        if (line.find(withRoot(text, tree)) == std::string::npos) return false;
    return true;
}

// Line feeds are let through because they end the report's lines. Carriage return, tab and DEL
// (127) count as raw control bytes, as does the escape byte 27 that one case puts in a file name.
bool hasRawControlByte(const std::string& text) {
    // Without the cast, a byte of 128 or more would be negative where char is signed, and so would
    // be taken for a control byte below 32.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) < 32 && c != '\n') || c == 127) return true;
    return false;
}

// Changes the first place where the text stands. The text must be in the file: otherwise find
// gives npos and replace throws std::out_of_range. To drop a whole line, pass it with its "\r\n"
// and an empty replacement.
void replaceConfiguration(const BbsTree& tree, std::string_view from, std::string_view to) {
    std::string config = tree.read("WC/KESTRAL.CFG");
    config.replace(config.find(from), from.size(), to);
    tree.write("WC/KESTRAL.CFG", config);
}

const std::string kLine = std::to_string(kFirstExtraLine);
// Keeps {root} unexpanded, since it is matched against the checked tree in the findings and
// against the other tree in what the run explains.
const std::string kConfig = "C:\\WC\\KESTRAL.CFG ({root}/WC/KESTRAL.CFG)";

// A case with a finding but no verdict expects a warning: the check must name the fault and still
// end with 0, and the run must go through. The first two cases have no finding, so for them the
// exit statuses carry the comparison.
std::vector<PredictionCase> cases() {
    return {
        {.name = "sound tree", .options = {}, .change = nullptr},
        {.name = "empty name after --check",
         .options = {},
         .change = nullptr,
         .checkArgs = {"--check", "  "},
         .runArgs = {""}},
        {.name = "KESTRAL.RIP is a folder",
         .options = ripHello(),
         .change = [](const BbsTree& tree) { tree.makeFolder("WC/KESTRAL.RIP"); },
         .verdict = Verdict::Problem,
         .finding = {"KESTRAL.RIP ({root}/WC/KESTRAL.RIP)", "writing output 2",
                     "fix: make KESTRAL.RIP a readable file"}},
        {.name = "KESTRAL.RIP is a FIFO",
         .options = ripHello(),
         .change =
             [](const BbsTree& tree) {
                 // Opening a FIFO for reading waits until something opens it for writing, and
                 // nothing here does. A failed ASSERT leaves only this lambda, not the test; the
                 // failure is still recorded.
                 ASSERT_EQ(::mkfifo(tree.path("WC/KESTRAL.RIP").c_str(), 0644), 0);
             },
         .verdict = Verdict::Problem,
         .finding = {"KESTRAL.RIP ({root}/WC/KESTRAL.RIP)", "writing output 2"}},
        {.name = "KESTRAL.RIP leads to a device",
         .options = ripHello(),
         .change =
             [](const BbsTree& tree) {
                 // Reading /dev/zero never comes to an end, so a program that tried to read this
                 // file whole would not finish. The link also means that the kind of its target
                 // counts, not that of the name itself.
                 fs::create_symlink("/dev/zero", tree.path("WC/KESTRAL.RIP"));
             },
         .verdict = Verdict::Problem,
         .finding = {"KESTRAL.RIP ({root}/WC/KESTRAL.RIP)", "writing output 2"}},
        {.name = "another of the BBS's files named as the configuration",
         .options = {},
         .change = nullptr,
         .checkArgs = {"--check", "C:\\WC\\MAKEWILD.DAT"},
         .runArgs = {"C:\\WC\\MAKEWILD.DAT"},
         .verdict = Verdict::Problem,
         .finding = {"C:\\WC\\MAKEWILD.DAT ({root}/WC/MAKEWILD.DAT)", "no line of it is a setting",
                     "fix: "},
         .run = RunAgrees::EndsNormallyAnyway},
        {.name = "a folder named as the configuration",
         .options = {},
         .change = [](const BbsTree& tree) { tree.makeFolder("WC/CONF"); },
         .checkArgs = {"--check", "C:\\WC\\CONF"},
         .runArgs = {"C:\\WC\\CONF"},
         .verdict = Verdict::Problem,
         .finding = {"C:\\WC\\CONF ({root}/WC/CONF)", "bad format"},
         .absent = {"(error "}},
        {.name = "a wildcard named as the configuration",
         .options = {},
         .change = nullptr,
         .checkArgs = {"--check", "C:\\WC\\*.CFG"},
         .runArgs = {"C:\\WC\\*.CFG"},
         .verdict = Verdict::Problem,
         .finding = {"C:\\WC\\*.CFG", "bad format"},
         .absent = {"(error "}},
        {.name = "hub without LOGTYPE=",
         .options = {},
         .change = [](const BbsTree& tree) { replaceConfiguration(tree, "LOGTYPE=TNET\r\n", ""); },
         .verdict = Verdict::Problem,
         .finding = {kConfig + " line 4: hub 1 has no LOGTYPE=", "bad format",
                     "fix: add a LOGTYPE= line"},
         .runExplains = "kestral: " + kConfig + " line 4: hub 1 has no LOGTYPE="},
        {.name = "a conference list item out of range",
         .options = withConfig("HIGHLIGHT=1,-5\r\n"),
         .change = nullptr,
         .verdict = Verdict::Problem,
         .finding = {kConfig + " line " + kLine + ", HIGHLIGHT=: \"-5\" is not a conference",
                     "ERROR Parsing HIGHLIGHT data"}},
        {.name = "a conference list read only in part",
         .options = withConfig("HIGHLIGHT=2;3\r\nEXCLUDE=28;27\r\n"),
         .change = nullptr,
         .finding = {kConfig + " line " + kLine + ", HIGHLIGHT=: \"2;3\" is read as 2",
                     "\";3\" passed over", "fix: separate the items with commas"}},
        {.name = "a wildcard in an output name",
         .options = withConfig("BULLETIN=C:\\OUT\\B*.TXT\r\n"),
         .change = nullptr,
         .verdict = Verdict::Problem,
         .finding = {kConfig + " line " + kLine +
                         ", BULLETIN=: the file name \"C:\\OUT\\B*.TXT\" holds a wildcard",
                     "(error 64)", "fix: write the file name without * or ?"},
         .absent = {"writing output 3", "(error 53)"}},
        {.name = "control bytes in an output name",
         .options = withConfig("BULLETIN=C:\\OUT\\\x1b]0;TITLE\a\x1b[2J.TXT\r\n"),
         .change = nullptr,
         .verdict = Verdict::Problem,
         .finding = {"C:\\OUT\\<ESC>]0;TITLE<BEL><ESC>[2J.TXT", "holds a control byte"}},
        {.name = "a key with a blank in it",
         .options = withConfig("HIGH LIGHT=1\r\n"),
         .change = nullptr,
         .finding = {kConfig + " line " + kLine,
                     "looks like HIGHLIGHT=", "fix: remove the blank in the key"}},
        {.name = "a drive mapped to a missing folder",
         .options = {},
         .change = nullptr,
         .drives = "D={root}/missing",
         .finding = {"drive D is mapped to {root}/missing", "fix: create the folder"}},
        {.name = "an output on a drive mapped to a missing folder",
         .options = withConfig("TOMCAT=D:\\TOMCAT.BBS\r\n"),
         .change = nullptr,
         .drives = "D={root}/missing",
         .verdict = Verdict::Problem,
         .finding = {"drive D is mapped to {root}/missing", "fix: create the folder"},
         .absent = {"D:\\TOMCAT.BBS"}},
        {.name = "an output on a drive not mapped",
         .options = withConfig("TOMCAT=Q:\\TOMCAT.BBS\r\n"),
         .change = nullptr,
         .verdict = Verdict::Problem,
         .finding = {"Q:\\TOMCAT.BBS", "writing output 3", "fix: map drive Q in KESTRAL_DRIVES"}},
        {.name = "a description file that is a link loop",
         .options = {},
         .change =
             [](const BbsTree& tree) {
                 // The file has to go first, as create_symlink fails on a name that exists. The
                 // new link's target is its own name in the same folder, so following it fails
                 // with a loop error instead of "no such file". The verdict stays Success: only
                 // the description is lost.
                 fs::remove(tree.path("WC/NET1.DSC"));
                 fs::create_symlink("NET1.DSC", tree.path("WC/NET1.DSC"));
             },
         .finding = {"C:\\WC\\NET1.DSC", "HUB DESCRIPTION FILE NOT FOUND"}},
        {.name = "a log folder named by two hubs",
         .options = withConfig(""),
         .change =
             [](const BbsTree& tree) {
                 // A folder takes the place of the log, and both hubs name it. That gives the
                 // comparison of findings in the test a case where one cause is met twice.
                 fs::remove(tree.path("LOGS/TNET.LOG"));
                 tree.makeFolder("LOGS/TNET.LOG");
                 // The second hub is appended to the written file because extra lines are put
                 // before the first hub's LOGFILE= line, which would change the order of the hubs.
                 tree.write("WC/KESTRAL.CFG",
                            tree.read("WC/KESTRAL.CFG") +
                                "LOGFILE=C:\\LOGS\\TNET.LOG\r\nLOGTYPE=TNET\r\nHUBID=NET2\r\n"
                                "NETNAME=Second Net\r\n");
             },
         .verdict = Verdict::Problem,
         .finding = {"C:\\LOGS\\TNET.LOG ({root}/LOGS/TNET.LOG)"}},
        {.name = "CONFDESC.DAT missing with a wcUUCP hub",
         .options = withConfig(""),
         .change =
             [](const BbsTree& tree) {
                 // CONFDESC.DAT goes, while the log of the new hub is written just below. With its
                 // log there, the hub has no second fault, and a finding that names WCUUCP4.LOG
                 // would be a wrong one.
                 fs::remove(tree.path("WC/CONFDESC.DAT"));
                 tree.write("LOGS/WCUUCP4.LOG", testsupport::dosLines({"wcUUCP"}));
                 tree.write("WC/KESTRAL.CFG",
                            tree.read("WC/KESTRAL.CFG") +
                                "LOGFILE=C:\\LOGS\\WCUUCP4.LOG\r\nLOGTYPE=WCUUCP\r\n"
                                "NETNAME=Usenet\r\n");
             },
         .verdict = Verdict::Problem,
         .finding = {"C:\\WC\\CONFDESC.DAT ({root}/WC/CONFDESC.DAT)", "fix: copy CONFDESC.DAT"},
         .absent = {"WCUUCP4.LOG"}},
        {.name = "an unsupported MAKEWILD.DAT",
         .options = {},
         .change =
             [](const BbsTree& tree) {
                 // Only the version text differs from the default spec, so the version is what
                 // both programs must refuse.
                 testsupport::MakewildSpec spec;
                 spec.versionText = "1.4";
                 tree.write("WC/MAKEWILD.DAT", testsupport::makewildBytes(spec));
             },
         .verdict = Verdict::Problem,
         .finding = {"C:\\WC\\MAKEWILD.DAT ({root}/WC/MAKEWILD.DAT)",
                     "Unsupported MAKEWILD version: 1.4"}},
    };
}

// Both trees are complete before either program starts. Findings are matched against the checked
// tree and the run's own message against the other, because the host paths in them differ.
TEST(CheckPredictsRun, TheCheckSaysWhatTheRunOnAFreshCopyDoes) {
    for (const PredictionCase& c : cases()) {
        SCOPED_TRACE(c.name);
        BbsTree checked(std::string(c.name) + " checked");
        BbsTree ran(std::string(c.name) + " run");
        makeTree(checked, c);
        makeTree(ran, c);
        const RunResult check = runIn(checked, c, c.checkArgs);
        const RunResult run = runIn(ran, c, c.runArgs);

        EXPECT_EQ(check.status, c.verdict == Verdict::Success ? 0 : 1) << check.transcript();
        // Passes only when there is a last line and it begins with "kestral: ". The test for empty
        // stands first so that back() is not called on an empty vector.
        EXPECT_FALSE(check.lines.empty() || !check.lines.back().starts_with("kestral: "))
            << check.transcript();
        if (c.run == RunAgrees::Yes) {
            // Only zero against non-zero is compared: the check reports a problem with 1, while a
            // run may end with another number, such as the 2 that a bad file name gives.
            EXPECT_EQ(run.status == 0, check.status == 0) << "the run:\n"
                                                          << run.transcript() << "\nthe check:\n"
                                                          << check.transcript();
        } else {
            EXPECT_EQ(run.status, 0) << run.transcript();
        }
        const std::vector<std::string> findings = findingLines(check);
        // holdsAll is true for an empty list, so without this test a case that expects no finding
        // would pass on any finding line and fail on a sound tree that has none.
        if (!c.finding.empty()) {
            bool found = false;
            for (const std::string& line : findings)
                found = found || holdsAll(line, c.finding, checked);
            EXPECT_TRUE(found) << check.transcript();
        }
        // Looks through all the findings, not just the one that matched above, so a second line
        // blaming the wrong file or giving a wrong error number is caught as well.
        for (const std::string& text : c.absent)
            for (const std::string& line : findings)
                EXPECT_EQ(line.find(withRoot(text, checked)), std::string::npos) << line;
        // One cause, one line.
        for (std::size_t i = 0; i < findings.size(); ++i)
            for (std::size_t j = i + 1; j < findings.size(); ++j)
                EXPECT_NE(findings[i], findings[j]);
        // The streams are looked at one by one as the program wrote them. In the case with control
        // bytes in an output name, the escape byte must come out as the text <ESC>.
        EXPECT_FALSE(hasRawControlByte(check.out)) << check.transcript();
        EXPECT_FALSE(hasRawControlByte(check.err)) << check.transcript();
        if (!c.runExplains.empty()) {
            // Expanded with the run's own tree: with the checked tree's root the path in the
            // message could not match.
            EXPECT_TRUE(run.hasErrorLine(withRoot(c.runExplains, ran))) << run.transcript();
        }
    }
}

// A shared folder where every account may make files but only a file's owner
// may replace it: the run as another account is refused the rename.
TEST(CheckPredictsRun, StickyFolderHoldingAnotherAccountsBulletinIsAProblem) {
    // Files belong to the account that makes them. The tree must therefore be made by one account
    // and met by another, which takes root here.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to own the bulletin another account meets";
    if (!reliability::canRunUnprivileged()) GTEST_SKIP() << "no unprivileged account to run as";
    BbsTree checked("sticky checked");
    BbsTree ran("sticky run");
    for (const BbsTree* tree : {&checked, &ran}) {
        writeFaultTree(*tree);
        // Added to the bits already set, so the other account can read the files and enter the
        // folders. The iterator does not give the root itself, which is why it gets its own call
        // below.
        for (const auto& entry : fs::recursive_directory_iterator(tree->root))
            fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec,
                            fs::perm_options::add);
        fs::permissions(tree->root, fs::perms::others_exec, fs::perm_options::add);
        // Replaces the mode, giving 1777: every account may make files here, but with the sticky
        // bit a file can be renamed over or removed only by its owner, the folder's owner or root.
        fs::permissions(tree->path("OUT"), fs::perms::all | fs::perms::sticky_bit);
    }
    // Builds the options only, because runUnprivileged must start the program itself; runIn would
    // start it as the present account.
    auto options = [](const BbsTree& tree, std::vector<std::string> args) {
        RunOptions run;
        run.args = std::move(args);
        run.env = tree.environment();
        run.cwd = tree.path("WC");
        return run;
    };
    const RunResult check = reliability::runUnprivileged(options(checked, {"--check"}));
    const RunResult run = reliability::runUnprivileged(options(ran, {}));
    // Skips only if both end with 0 and the check is silent on standard error. If just one of them
    // succeeds, the expectations below still see it.
    if (check.status == 0 && run.status == 0 && check.err.empty())
        GTEST_SKIP() << "the tree cannot be reached by the unprivileged account";
    EXPECT_NE(run.status, 0) << run.transcript();
    EXPECT_EQ(check.status, 1) << check.transcript();
    // The bulletin in both forms and the reason must stand on one line. Finding them on separate
    // lines would not show that the reason belongs to this file.
    bool named = false;
    for (const std::string& line : findingLines(check))
        named = named ||
                (line.find("C:\\OUT\\BULL5.TXT (" + checked.path("OUT/BULL5.TXT").string() + ")") !=
                     std::string::npos &&
                 line.find("only the file's owner may replace it") != std::string::npos);
    EXPECT_TRUE(named) << check.transcript();
}

// No room at all for the bulletins is a problem the run would end on; less
// room than the old bulletins take is a warning, and the run goes through.
TEST(CheckPredictsRun, RoomOnTheFileSystemUnderTheBulletins) {
    struct Room {
        const char* name;
        std::size_t filler;  // bytes put beside the bulletins; 0 fills the file system
        Verdict verdict;
        std::string finding;
    };
    // In the second room the filler takes 72 kB and the old summary 40 kB of the 128 kB, so at
    // most 16 kB are left: less than the old bulletins hold, yet expected to be enough for the
    // run.
    const std::vector<Room> rooms = {
        {"full", 0, Verdict::Problem, "has no room for a new file"},
        {"less than the old bulletins", 72 * 1024, Verdict::Success,
         " bytes of the bulletins it holds; the run may end writing output 1"},
    };
    for (const Room& room : rooms) {
        SCOPED_TRACE(room.name);
        BbsTree checked(std::string(room.name) + " checked");
        BbsTree ran(std::string(room.name) + " run");
        // Mounted before the tree is written, so that the bulletins land on the small file system;
        // a mount made later would hide them. Declared after the trees, the mounts are also
        // destroyed before them.
        ScopedTmpfs checkedDisk(checked.path("OUT"), "128k");
        // GTEST_SKIP returns from the whole test, so the rooms that follow are not tried either.
        if (!checkedDisk.mounted) GTEST_SKIP() << checkedDisk.why;
        ScopedTmpfs ranDisk(ran.path("OUT"), "128k");
        if (!ranDisk.mounted) GTEST_SKIP() << ranDisk.why;
        for (const BbsTree* tree : {&checked, &ran}) {
            TreeOptions options;
            // The full room starts without earlier bulletins, so there a new file is what finds no
            // place. The other room needs them, since its warning compares the free space with
            // what they hold.
            options.earlierBulletins = room.filler != 0;
            writeFaultTree(*tree, options);
            if (room.filler == 0) {
                // Has to follow writeFaultTree: on a file system that is already full, the tree's
                // own files under OUT could not be written.
                reliability::fillUp(tree->path("OUT/filler"));
            } else {
                // An old summary of 40 kB; what the filler leaves is less.
                tree->write(reliability::kSummary, std::string(40 * 1024, 's'));
                tree->write("OUT/filler", std::string(room.filler, 'f'));
            }
        }
        // runIn reads nothing of the case but its drives; they are empty here, so the environment
        // stays the tree's own.
        const PredictionCase c{.name = room.name};
        const RunResult check = runIn(checked, c, {"--check"});
        const RunResult run = runIn(ran, c, {});
        EXPECT_EQ(check.status, room.verdict == Verdict::Success ? 0 : 1) << check.transcript();
        // For the second room this means both must end with 0: the line that says the run may end
        // writing output 1 is a warning, not a forecast.
        EXPECT_EQ(run.status == 0, check.status == 0) << run.transcript();
        bool named = false;
        // One line must name the folder in both forms, give this room's reason and say how to mend
        // it.
        for (const std::string& line : findingLines(check))
            named = named || (line.find(": C:\\OUT (" + checked.path("OUT").string() +
                                        "): its file system") != std::string::npos &&
                              line.find(room.finding) != std::string::npos &&
                              line.find("fix: make room") != std::string::npos);
        EXPECT_TRUE(named) << check.transcript();
    }
}

// A large file of mistyped keys: twenty lines of them, one line for the rest,
// and the check's memory does not follow the number of findings (measured
// against the check of the same tree without them).
TEST(CheckPredictsRun, ManyFindingsOfAKindAreCountedInBoundedMemory) {
    BbsTree tree("many");
    writeFaultTree(tree);
    RunOptions options;
    options.args = {"--check"};
    options.env = tree.environment();
    options.cwd = tree.path("WC");
    // Has to run before the configuration grows, since its peak memory is the measure for the
    // second check. Both use the same tree and options, so the added lines are the only
    // difference.
    const RunResult baseline = testsupport::runProgram(options);
    ASSERT_EQ(baseline.status, 0) << baseline.transcript();

    // Either count is far above the 20 lines that are listed, so the cut and the summary line are
    // reached in both builds.
    const int lines = reliability::kSanitized ? 20000 : 200000;
    std::string config = tree.read("WC/KESTRAL.CFG");
    config.reserve(config.size() + static_cast<std::size_t>(lines) * 24);
    // Each line has its own file name, so the findings differ in their text and equal lines alone
    // cannot explain a shortened list.
    for (int i = 0; i < lines; ++i) config += "BULETIN=C:\\OUT\\B" + std::to_string(i) + ".TXT\r\n";
    tree.write("WC/KESTRAL.CFG", config);
    const RunResult result = testsupport::runProgram(options);
    EXPECT_EQ(result.status, 0) << result.err.substr(0, 4000);
    int listed = 0;
    for (const std::string& line : result.lines)
        if (line.starts_with("warning: ") && line.find("looks like BULLETIN=") != std::string::npos)
            ++listed;
    // With 200000 lines, 20 are listed and the next line must say "... and 199980 more like it".
    EXPECT_EQ(listed, 20);
    EXPECT_TRUE(result.hasLine("... and " + std::to_string(lines - 20) + " more like it"))
        << result.err.substr(0, 4000);
    // The verdict counts every finding, listed or not, and the exact number also shows that no
    // other kind of warning has crept in.
    EXPECT_EQ(result.lines.back(),
              "kestral: configuration test is successful, " + std::to_string(lines) + " warnings");
    // 8L << 10 is 8192 kB, or 8 MB. Spread over 200000 added lines that is about 42 bytes each,
    // too little to keep a full finding text for every line. Subtracting the baseline takes out
    // what any check of this tree needs.
    EXPECT_LT(result.peakRssKb - baseline.peakRssKb, 8L << 10)
        << "peak " << result.peakRssKb << " kB";
}

}  // namespace
}  // namespace kestral::e2e
