// The line a run adds on standard error when it ends because of a file: the
// file's DOS name, its host name and the host's reason; and, in plain mode,
// the line that says no hub's log was found and where drive C points.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reliability/fault_support.h"
#include "support/bbs_tree.h"
#include "support/terminal_run.h"

namespace kestral::e2e {
namespace {

namespace fs = std::filesystem;
using reliability::runIn;
using reliability::writeFaultTree;
using testsupport::BbsTree;
using testsupport::RunResult;

TEST(FailureExplanation, FollowsTheReportOfARunEndedByAFile) {
    struct Case {
        const char* name;
        const char* broken;  // below the tree: removed, or made a folder
        bool folderInPlace;
        int status;
        const char* screenLine;   // the report's last line, as it always was
        std::string explanation;  // {ROOT} stands for the tree's host folder
    };
    const std::vector<Case> cases = {
        {"missing output folder", "OUT", false, 2, "++ TRACEBACK: 76",
         "kestral: C:\\OUT\\BULL5.TXT ({ROOT}/OUT/BULL5.TXT): No such file or directory (folder "
         "{ROOT}/OUT missing)"},
        {"unreadable MAKEWILD.DAT", "WC/MAKEWILD.DAT", true, 3, "ECode error: 261, Element: 0",
         "kestral: C:\\WC\\MAKEWILD.DAT ({ROOT}/WC/MAKEWILD.DAT): Is a directory"},
        {"unreadable log", "LOGS/TNET.LOG", true, 2, "++ TRACEBACK: 75",
         "kestral: C:\\LOGS\\TNET.LOG ({ROOT}/LOGS/TNET.LOG): Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        writeFaultTree(tree);
        fs::remove_all(tree.path(c.broken));
        if (c.folderInPlace) tree.makeFolder(c.broken);
        std::string explanation = c.explanation;
        for (std::size_t at; (at = explanation.find("{ROOT}")) != std::string::npos;)
            explanation.replace(at, 6, tree.root.string());

        // The report's lines, its last one as it always was, then the explanation.
        const RunResult result = testsupport::runProgram(runIn(tree));
        EXPECT_EQ(result.status, c.status) << result.transcript();
        ASSERT_GE(result.errorLines.size(), 2u) << result.transcript();
        EXPECT_EQ(result.errorLines[result.errorLines.size() - 2], c.screenLine)
            << result.transcript();
        EXPECT_EQ(result.errorLines.back(), explanation) << result.transcript();
    }
}

TEST(FailureExplanation, UnreadableMakewildGivesTheHostsReason) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
    BbsTree tree("refused-makewild");
    writeFaultTree(tree);
    fs::permissions(tree.path("WC/MAKEWILD.DAT"), fs::perms::none);

    const RunResult result = testsupport::runProgram(runIn(tree));
    fs::permissions(tree.path("WC/MAKEWILD.DAT"), fs::perms::owner_all);
    EXPECT_EQ(result.status, 3) << result.transcript();
    ASSERT_FALSE(result.errorLines.empty()) << result.transcript();
    EXPECT_EQ(result.errorLines.back(), "kestral: C:\\WC\\MAKEWILD.DAT (" +
                                            tree.path("WC/MAKEWILD.DAT").string() +
                                            "): Permission denied");
}

TEST(FailureExplanation, NoLogFoundNamesTheDriveMap) {
    struct Case {
        const char* name;
        bool driveMap;  // KESTRAL_DRIVES maps C to the tree
        std::string note;
    };
    const std::vector<Case> cases = {
        {"mapped", true,
         "kestral: the one log was not found; drive C is {ROOT} (KESTRAL_DRIVES); run kestral "
         "--check"},
        {"default map", false,
         "kestral: the one log was not found; drive C is / (the default, KESTRAL_DRIVES is not "
         "set); run kestral --check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        writeFaultTree(tree);
        fs::remove(tree.path("LOGS/TNET.LOG"));
        testsupport::RunOptions options = runIn(tree);
        if (!c.driveMap) {
            // C is the host's root: the output folder is looked for at /OUT, so
            // the outputs go where the working directory is.
            options.env = {"TERM=dumb", "LANG=C"};
            std::string config = tree.read("WC/KESTRAL.CFG");
            for (std::size_t at; (at = config.find("C:\\OUT\\")) != std::string::npos;)
                config.replace(at, 7, "");
            tree.write("WC/KESTRAL.CFG", config);
        }
        std::string note = c.note;
        if (const std::size_t at = note.find("{ROOT}"); at != std::string::npos)
            note.replace(at, 6, tree.root.string());

        const RunResult result = testsupport::runProgram(options);
        EXPECT_EQ(result.status, 0) << result.transcript();
        EXPECT_EQ(result.err, note + "\n");
        EXPECT_TRUE(result.hasLine("Output files are complete.")) << result.transcript();
    }
}

TEST(FailureExplanation, OnATerminalComesAfterTheScreenIsRestored) {
    BbsTree tree("terminal");
    writeFaultTree(tree);
    fs::remove_all(tree.path("OUT"));
    testsupport::RunOptions options = runIn(tree);
    options.env = {"KESTRAL_DRIVES=" + tree.drives(), "TERM=xterm", "LANG=C"};

    const RunResult result = testsupport::runOnTerminal(KESTRAL_BINARY, options);
    EXPECT_EQ(result.status, 2);
    const std::string line = "kestral: C:\\OUT\\BULL5.TXT (" + tree.path("OUT/BULL5.TXT").string() +
                             "): No such file or directory (folder " + tree.path("OUT").string() +
                             " missing)\r\n";
    const std::size_t at = result.out.rfind(line);
    ASSERT_NE(at, std::string::npos) << result.out;
    // Nothing of the screen is drawn after it: it is the last thing shown.
    EXPECT_EQ(at + line.size(), result.out.size());
    EXPECT_EQ(result.out.find('\x1b', at), std::string::npos);
}

}  // namespace
}  // namespace kestral::e2e
