// kestral --check on small BBS trees: the report it prints, its problems and
// warnings naming each file in DOS and host form, its exit status, and that
// it reads only (no file of the tree changes, none is added).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "reliability/fault_support.h"
#include "support/bbs_tree.h"

namespace kestral::e2e {
namespace {

namespace fs = std::filesystem;
using reliability::ScopedTmpfs;
using reliability::TreeOptions;
using reliability::writeFaultTree;
using testsupport::BbsTree;
using testsupport::RunOptions;
using testsupport::RunResult;

// Every file and folder under root with its bytes, modification and change times.
struct Entry {
    // Stays empty for folders, FIFOs and other entries that are not regular files; for those only
    // the times are compared.
    std::string bytes;
    // The access time is left out on purpose of the comparison: the check may read the files, and
    // snapshot itself does, so it can move without any write.
    timespec modified{};
    // The system sets this time itself on a change of content, mode or name, and programs cannot
    // set it back. It therefore shows a write even if the modification time was restored
    // afterwards.
    timespec changed{};
};
// Keyed by the path below root, so two snapshots can be matched entry by entry. The root folder
// itself is not among the entries, but a file added to it is.
std::map<std::string, Entry> snapshot(const fs::path& root) {
    std::map<std::string, Entry> entries;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        // lstat describes a link itself, not what it leads to, so swapping a link would show in
        // its times.
        struct stat info {};
        ::lstat(item.path().c_str(), &info);
        Entry entry;
        entry.modified = info.st_mtim;
        entry.changed = info.st_ctim;
        // Some cases put a FIFO in the tree, and opening one for reading would wait for a writer
        // and hang the test.
        if (item.is_regular_file()) {
            std::ifstream in(item.path(), std::ios::binary);
            entry.bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        entries[fs::relative(item.path(), root).generic_string()] = entry;
    }
    return entries;
}

// The first loop finds entries that were added, the second those that are gone or altered; a
// renamed file shows up in both. Differences do not stop the comparison, so one failure lists them
// all.
void expectUnchanged(const std::map<std::string, Entry>& before,
                     const std::map<std::string, Entry>& after) {
    for (const auto& [path, entry] : after)
        EXPECT_TRUE(before.count(path)) << path << " was made by the check";
    for (const auto& [path, entry] : before) {
        auto found = after.find(path);
        if (found == after.end()) {
            ADD_FAILURE() << path << " is gone";
            // There is no entry to compare with, and found must not be dereferenced when it is
            // end().
            continue;
        }
        EXPECT_EQ(found->second.bytes, entry.bytes) << path;
        // timespec has no comparison of its own, so seconds and nanoseconds are compared apart; a
        // rewrite within the same second shows only in the nanoseconds.
        EXPECT_EQ(found->second.modified.tv_sec, entry.modified.tv_sec) << path;
        EXPECT_EQ(found->second.modified.tv_nsec, entry.modified.tv_nsec) << path;
        EXPECT_EQ(found->second.changed.tv_sec, entry.changed.tv_sec) << path;
        EXPECT_EQ(found->second.changed.tv_nsec, entry.changed.tv_nsec) << path;
    }
}

// An empty env stands for the tree's own environment, so a check with no environment at all cannot
// be asked for. A test that needs a variation starts from tree.environment() and changes that.
RunResult runCheck(const BbsTree& tree, std::vector<std::string> env = {},
                   std::vector<std::string> args = {"--check"}) {
    RunOptions options;
    options.args = std::move(args);
    options.env = env.empty() ? tree.environment() : std::move(env);
    options.cwd = tree.path("WC");
    return testsupport::runProgram(options);
}

// The lines that begin with the text.
std::vector<std::string> linesStarting(const RunResult& result, std::string_view start) {
    std::vector<std::string> found;
    for (const std::string& line : result.lines)
        if (line.starts_with(start)) found.push_back(line);
    return found;
}

// Gives an empty string when nothing was printed, so a silent program fails the comparison with
// its transcript instead of calling back() on an empty vector.
std::string lastLine(const RunResult& result) {
    return result.lines.empty() ? std::string() : result.lines.back();
}

// A DOS name and the host path the tree gives it, as the report writes both.
std::string bothForms(const BbsTree& tree, const std::string& dosName, const std::string& below) {
    // The caller gives both names and must see that they belong together, such as "C:\WC\NET1.DSC"
    // and "WC/NET1.DSC"; nothing is translated here.
    return dosName + " (" + tree.path(below).string() + ")";
}

TEST(ConfigurationCheck, DemoBbsIsSuccessfulWithOneWarningAndNothingChanges) {
    BbsTree tree("demo");
    // Works on a copy, so the example in the source folder is not touched by the data made next.
    fs::copy(fs::path(KESTRAL_SOURCE_DIR) / "examples/demo-bbs", tree.root,
             fs::copy_options::recursive);
    RunOptions make;
    make.args = {std::string(KESTRAL_SOURCE_DIR) + "/examples/demo-bbs.txt",
                 tree.path("WC").string()};
    // The listing is turned into data files in the copy's WC folder. Without them the check would
    // be judging another tree, so a failure here ends the test.
    ASSERT_EQ(testsupport::runExecutable(MAKE_DEMO_DATA_BINARY, make).status, 0);
    // Times a check's own writes would change must be told apart from the copy's.
    ::sleep(1);
    // Taken after the demo data is made and the pause is over, so that neither counts as a change
    // by the check.
    const auto before = snapshot(tree.root);

    std::vector<std::string> env = tree.environment();
    // WC is the current directory as well, but the expected report says MAKEWILD.DAT is found
    // through WCHOME and KESTRAL.CFG in the current directory. Without this entry the first of
    // those lines could not appear.
    env.push_back("WCHOME=C:\\WC");
    const RunResult result = runCheck(tree, env);

    EXPECT_EQ(result.status, 0) << result.transcript();
    EXPECT_EQ(lastLine(result), "kestral: configuration test is successful, 1 warning");
    // The findings and the verdict also on standard error, for a job that
    // discards the report.
    ASSERT_GE(result.lines.size(), 2u);
    // Standard error must hold exactly the last two lines of the report, here the one warning and
    // the verdict. The size test above keeps end() - 2 inside the vector.
    EXPECT_EQ(result.errorLines,
              std::vector<std::string>(result.lines.end() - 2, result.lines.end()));
    const auto warnings = linesStarting(result, "warning: ");
    // An ASSERT, because warnings[0] is read next and must exist.
    ASSERT_EQ(warnings.size(), 1u) << result.transcript();
    EXPECT_NE(warnings[0].find(bothForms(tree, "C:\\GOMAIL\\RIME.LOG", "GOMAIL/RIME.LOG")),
              std::string::npos)
        << warnings[0];
    EXPECT_TRUE(linesStarting(result, "problem: ").empty());
    // Each section, every file in both forms.
    for (const std::string& line :
         {"  " + bothForms(tree, "C:\\WC\\MAKEWILD.DAT", "WC/MAKEWILD.DAT") +
              ", found through WCHOME",
          "  " + bothForms(tree, "C:\\WC\\KESTRAL.CFG", "WC/KESTRAL.CFG") +
              ", found in the current directory",
          std::string("  HIGHLIGHT: 1, 9-11, 21"), std::string("  EXCLUDE: 38"),
          // wcGATE and wcECHO share a log type; each hub is named by its own tool.
          std::string("  8: wcGATE"), std::string("  9: wcECHO"),
          "  drive C is " + tree.root.string() + " (KESTRAL_DRIVES)",
          "     log: " + bothForms(tree, "C:\\GOMAIL\\RIME.LOG", "GOMAIL/RIME.LOG") + ", missing",
          "     " + bothForms(tree, "C:\\WC\\DISP\\BULL5.BBS", "WC/DISP/BULL5.BBS") +
              ": folder writable, would create it"})
        EXPECT_TRUE(result.hasLine(line)) << line << "\n" << result.transcript();
    expectUnchanged(before, snapshot(tree.root));
}

// The exact number of problems is left open, since one fault can bring several; it is enough that
// one problem line holds both the file and the text expected.
TEST(ConfigurationCheck, EachProblemNamesItsFileInBothFormsAndEndsWithStatusOne) {
    struct Case {
        const char* name;
        TreeOptions options;
        std::string named;        // DOS name as the problem gives it
        std::string hostBelow;    // its host path below the tree
        std::string driveFolder;  // drive C's folder below the tree ("" the tree itself)
        std::string also;         // more the problem says
        bool fifo = false;        // the file is made a FIFO
    };
    // The range runs backwards, from 5 down to 1, which the list reader must refuse.
    TreeOptions badHighlight;
    badHighlight.extraConfig = "HIGHLIGHT=5-1\r\n";
    // Sends an output to the log the tree's hub reads, so a run that went ahead would write over
    // its own input.
    TreeOptions outputOverALog;
    outputOverALog.extraConfig = "TOMCAT=C:\\LOGS\\TNET.LOG\r\n";
    const std::vector<Case> cases = {
        // Drive C mapped one folder too deep: the logs and outputs are not where it says.
        {"wrong drive map",
         {},
         "C:\\LOGS\\TNET.LOG",
         "WC/LOGS/TNET.LOG",
         "WC",
         "the one log was not found"},
        {"bad HIGHLIGHT list", badHighlight, "C:\\WC\\KESTRAL.CFG", "WC/KESTRAL.CFG", "",
         "\"ERROR Parsing HIGHLIGHT data from KESTRAL.CFG\""},
        {"output over a log", outputOverALog, "C:\\LOGS\\TNET.LOG", "LOGS/TNET.LOG", "",
         "\"Output file is an input of the run: C:\\LOGS\\TNET.LOG\""},
        // What stands there, not the host's "Invalid argument" or "Is a directory".
        {"CONFDESC.DAT a FIFO",
         {},
         "C:\\WC\\CONFDESC.DAT",
         "WC/CONFDESC.DAT",
         "",
         "): not a regular file (a FIFO)",
         true},
        {"log a FIFO",
         {},
         "C:\\LOGS\\TNET.LOG",
         "LOGS/TNET.LOG",
         "",
         "): not a regular file (a FIFO)",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        writeFaultTree(tree, c.options);
        if (c.fifo) {
            // mkfifo fails if the name exists, so the regular file has to go first.
            fs::remove(tree.path(c.hostBelow));
            ASSERT_EQ(::mkfifo(tree.path(c.hostBelow).c_str(), 0644), 0) << std::strerror(errno);
        }
        // Taken after the FIFO is made, so the FIFO belongs to the state the check must leave
        // alone.
        const auto before = snapshot(tree.root);
        std::vector<std::string> env = tree.environment();
        // Replaces the first entry, which holds the drive map. With driveFolder "WC",
        // C:\LOGS\TNET.LOG is looked for at WC/LOGS/TNET.LOG below the tree, where there is none;
        // with "" drive C is the tree itself.
        env[0] = "KESTRAL_DRIVES=C=" + tree.path(c.driveFolder).string();

        const RunResult result = runCheck(tree, env);
        EXPECT_EQ(result.status, 1) << result.transcript();
        EXPECT_TRUE(lastLine(result).starts_with("kestral: configuration test found "))
            << result.transcript();
        bool named = false;
        const std::string both = c.named + " (" + tree.path(c.hostBelow).string() + ")";
        for (const std::string& line : linesStarting(result, "problem: "))
            named = named || (line.find(both) != std::string::npos &&
                              line.find(c.also) != std::string::npos);
        EXPECT_TRUE(named) << both << "\n" << result.transcript();
        expectUnchanged(before, snapshot(tree.root));
    }
}

TEST(ConfigurationCheck, ReadOnlyOutputFolderIsAProblemNamingTheBulletin) {
    BbsTree tree("read-only-output");
    writeFaultTree(tree);
    // Mounted after the tree is written, so it covers what was in OUT and the check meets an empty
    // folder. What it must notice is that no new file can be made there.
    ScopedTmpfs output(tree.path("OUT"), "1m");
    bool permissionsChanged = false;
    // Three ways: a mounted file system is made read-only; without a mount, an ordinary account
    // takes away its own write permission; root without a mount has to skip, because permission
    // bits do not hold root back.
    if (output.mounted) {
        ASSERT_TRUE(output.makeReadOnly()) << std::strerror(errno);
    } else if (::geteuid() != 0) {
        fs::permissions(tree.path("OUT"), fs::perms::owner_read | fs::perms::owner_exec);
        permissionsChanged = true;
    } else {
        GTEST_SKIP() << output.why;
    }

    const RunResult result = runCheck(tree);
    // Given back before the first expectation, as a failed ASSERT returns at once and would leave
    // the folder without write permission.
    if (permissionsChanged) fs::permissions(tree.path("OUT"), fs::perms::owner_all);
    EXPECT_EQ(result.status, 1) << result.transcript();
    // One problem for each of the two outputs, BULLETIN= and HELLO=. The bulletin comes first, so
    // problems[0] is the one looked at below.
    EXPECT_EQ(lastLine(result), "kestral: configuration test found 2 problems")
        << result.transcript();
    const auto problems = linesStarting(result, "problem: ");
    ASSERT_EQ(problems.size(), 2u) << result.transcript();
    EXPECT_TRUE(problems[0].starts_with("problem: " +
                                        bothForms(tree, "C:\\OUT\\BULL5.TXT", "OUT/BULL5.TXT")))
        << problems[0];
    // The folder is named by its host path, since that is where the permission or the mount has to
    // be changed.
    EXPECT_NE(problems[0].find("folder " + tree.path("OUT").string() + " takes no new file"),
              std::string::npos)
        << problems[0];
}

// Every case spoils one thing and expects exactly one warning, so a fault that also sets off a
// second, needless warning fails the test.
TEST(ConfigurationCheck, EachWarningNamesItsFileAndTheCheckStillSucceeds) {
    struct Case {
        const char* name;
        std::string extraConfig;
        // Must not be null: its first character is read to see whether there is anything to
        // remove.
        const char* removed;  // below the tree, "" for none
        std::string named;    // DOS name the warning gives
        std::string hostBelow;
        std::string also;
    };
    // In the first case the new hub is called hub 1 because the extra lines are put before the
    // tree's own LOGFILE= line.
    const std::vector<Case> cases = {
        {"missing log", "LOGFILE=C:\\LOGS\\GATE.LOG\r\nLOGTYPE=WCGATE\r\nNETNAME=Gateway\r\n", "",
         "C:\\LOGS\\GATE.LOG", "LOGS/GATE.LOG", "log of hub 1 not found; the run skips the hub"},
        {"missing description file", "", "WC/NET1.DSC", "C:\\WC\\NET1.DSC", "WC/NET1.DSC",
         "HUB DESCRIPTION FILE NOT FOUND"},
        {"mistyped key", "BULETIN=C:\\OUT\\BULL6.TXT\r\n", "", "C:\\WC\\KESTRAL.CFG",
         "WC/KESTRAL.CFG",
         "\"BULETIN=C:\\OUT\\BULL6.TXT\" is ignored by the run: looks like BULLETIN="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        TreeOptions options;
        options.extraConfig = c.extraConfig;
        writeFaultTree(tree, options);
        if (*c.removed) fs::remove(tree.path(c.removed));

        const RunResult result = runCheck(tree);
        EXPECT_EQ(result.status, 0) << result.transcript();
        EXPECT_EQ(lastLine(result), "kestral: configuration test is successful, 1 warning")
            << result.transcript();
        const auto warnings = linesStarting(result, "warning: ");
        ASSERT_EQ(warnings.size(), 1u) << result.transcript();
        EXPECT_NE(warnings[0].find(bothForms(tree, c.named, c.hostBelow)), std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.also), std::string::npos) << warnings[0];
    }
}

TEST(ConfigurationCheck, TakesTheConfigurationFileNamedAfterOneBlank) {
    BbsTree tree("named");
    writeFaultTree(tree);
    // Renamed, not copied, so no KESTRAL.CFG is left and the check without a name, further down,
    // has nothing to find.
    fs::rename(tree.path("WC/KESTRAL.CFG"), tree.path("WC/OTHER.CFG"));

    // The name is given in small letters, yet the report must show it as C:\WC\OTHER.CFG. The
    // empty env stands for the tree's own.
    const RunResult named = runCheck(tree, {}, {"--check", "other.cfg"});
    EXPECT_EQ(named.status, 0) << named.transcript();
    EXPECT_TRUE(named.hasLine("  " + bothForms(tree, "C:\\WC\\OTHER.CFG", "WC/OTHER.CFG") +
                              ", found in the current directory"))
        << named.transcript();

    // Without the name the check looks for KESTRAL.CFG, as a run would.
    const RunResult unnamed = runCheck(tree);
    EXPECT_EQ(unnamed.status, 1) << unnamed.transcript();
    // At least one problem line must begin with this text. It stops after "fix: ", so the wording
    // of the advice is left open while the run's own message is held to the letter.
    EXPECT_FALSE(
        linesStarting(unnamed, "problem: KESTRAL.CFG (not in the current directory C:\\WC (" +
                                   tree.path("WC").string() +
                                   "), no PATH): the run would end with \"Configuration file: "
                                   "KESTRAL.CFG not in path.  See documentation.\"; fix: ")
            .empty())
        << unnamed.transcript();
}

}  // namespace
}  // namespace kestral::e2e
