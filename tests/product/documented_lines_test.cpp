// The lines a sysop copies from the README, the manual and the examples work
// as written: the nightly and configuration-test lines, the crontab line
// (run in tests/e2e/cron_run_test.cpp), the systemd service and its timer;
// and they spell the BBS's folder one way and call the program where the
// Debian package puts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/bbs_tree.h"
#include "support/documented_lines.h"

namespace kestral {
namespace {

namespace fs = std::filesystem;
using testsupport::BbsTree;
using testsupport::documentedLine;
using testsupport::replaceAll;
using testsupport::RunOptions;
using testsupport::RunResult;

// A BBS whose drive C is the tree, laid out as the documented lines expect
// it at /srv/bbs: the home C:\WC, one bulletin to write.
void writeDocumentedBbs(const BbsTree& tree) {
    testsupport::writeMinimalBbs(tree, "BBSNAME=Documented BBS\r\nHELLO=C:\\WC\\HELLO.BBS\r\n");
}

// A documented line with the BBS's drive C and the program where the test
// has them.
std::string onTheTree(const std::string& line, const BbsTree& tree) {
    return replaceAll(replaceAll(line, "/srv/bbs", tree.root.string()), "/usr/bin/kestral",
                      KESTRAL_BINARY);
}

TEST(DocumentedLines, SpellTheBbsFolderOneWayAndCallTheInstalledProgram) {
    const std::vector<std::string> files = {"README.md", "man/kestral.1",
                                            "examples/kestral.crontab", "examples/kestral.service"};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string text = testsupport::sourceFile(file);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("/srv/bbs/wc"), std::string::npos);
    }
    // The crontab line is one line in all three places, and calls the
    // Debian package's program.
    const std::string crontab = documentedLine(testsupport::readme(), "30 5 * * *");
    EXPECT_EQ(documentedLine(testsupport::manualText(), "30 5 * * *"), crontab);
    EXPECT_EQ(documentedLine(testsupport::sourceFile("examples/kestral.crontab"), "30 5 * * *"),
              crontab);
    EXPECT_NE(crontab.find(" /usr/bin/kestral "), std::string::npos) << crontab;
}

TEST(DocumentedLines, TheReadmeNightlyAndCheckLinesRunAsWritten) {
    struct Case {
        const char* start;        // how the README's line starts
        const char* closingLine;  // how the last line it prints starts
    } cases[] = {
        {"cd /srv/bbs/WC && KESTRAL_DRIVES=C=/srv/bbs WCHOME='C:\\WC' /usr/bin/kestral",
         "Output file is complete."},
        {"cd /srv/bbs/WC && KESTRAL_DRIVES=C=/srv/bbs WCHOME='C:\\WC' kestral --check",
         "kestral: configuration test is successful"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        BbsTree tree("nightly");
        writeDocumentedBbs(tree);
        RunOptions options;
        options.args = {"-c", onTheTree(documentedLine(testsupport::readme(), c.start), tree)};
        // "kestral" alone is the one on PATH.
        options.env = {"PATH=" + fs::path(KESTRAL_BINARY).parent_path().string() +
                       ":/usr/bin:/bin"};
        const RunResult run = testsupport::runExecutable("/bin/sh", options);
        EXPECT_EQ(run.status, 0) << run.transcript();
        ASSERT_FALSE(run.lines.empty()) << run.transcript();
        EXPECT_EQ(run.lines.back().rfind(c.closingLine, 0), 0u) << run.transcript();
    }
}

// The service's WorkingDirectory=, Environment= and ExecStart= lines.
struct ServiceRun {
    std::string workingDirectory;
    std::vector<std::string> environment;
    std::string execStart;
};

ServiceRun serviceRun(const std::string& unit) {
    ServiceRun run;
    for (const std::string& line : testsupport::splitLines(unit)) {
        const std::size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "WorkingDirectory") run.workingDirectory = value;
        if (key == "Environment") run.environment.push_back(value);
        if (key == "ExecStart") run.execStart = value;
    }
    return run;
}

TEST(SystemdUnits, TheServiceRunsAsWrittenOnABbsTree) {
    BbsTree tree("service");
    writeDocumentedBbs(tree);
    const ServiceRun unit = serviceRun(testsupport::sourceFile("examples/kestral.service"));
    EXPECT_EQ(unit.execStart, "/usr/bin/kestral");
    RunOptions options;
    options.cwd = onTheTree(unit.workingDirectory, tree);
    // systemd's own PATH, and what the unit sets.
    options.env = {"PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"};
    for (const std::string& variable : unit.environment)
        options.env.push_back(onTheTree(variable, tree));
    const RunResult run = testsupport::runExecutable(onTheTree(unit.execStart, tree), options);
    EXPECT_EQ(run.status, 0) << run.transcript();
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.hasLine("Output file is complete.")) << run.transcript();
    EXPECT_FALSE(tree.read("WC/HELLO.BBS").empty());
}

TEST(SystemdUnits, SystemdAnalyzeVerifiesBothUnits) {
    if (!fs::exists("/usr/bin/systemd-analyze"))
        GTEST_SKIP() << "systemd-analyze is not installed: the units are not verified";
    BbsTree tree("units");
    writeDocumentedBbs(tree);
    // The units as shipped, the service's folders and program those of this tree.
    tree.write("units/kestral.service",
               onTheTree(testsupport::sourceFile("examples/kestral.service"), tree));
    tree.write("units/kestral.timer", testsupport::sourceFile("examples/kestral.timer"));
    RunOptions options;
    options.args = {"verify", "--man=no", tree.path("units/kestral.service").string(),
                    tree.path("units/kestral.timer").string()};
    options.env = {"PATH=/usr/bin:/bin", "SYSTEMD_LOG_COLOR=0"};
    options.timeoutSeconds = 60;
    const RunResult verified = testsupport::runExecutable("/usr/bin/systemd-analyze", options);
    EXPECT_EQ(verified.status, 0) << verified.transcript();
    EXPECT_EQ(verified.err, "") << verified.transcript();
}

}  // namespace
}  // namespace kestral
