/*
 * Checks what a user gets from an installation: the programs, their manual pages and a manual that
 * explains the messages. The first test runs the real cmake install step into a temporary tree,
 * then runs the installed programs and unpacks the installed pages from there. The second needs no
 * installation and searches the manual's text for a fixed list of messages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/bbs_tree.h"
#include "support/documented_lines.h"

namespace kestral {
namespace {

namespace fs = std::filesystem;
using testsupport::BbsTree;
using testsupport::RunResult;

// cmake --install copies the whole build's programs: slow on a loaded machine.
RunResult runInstallTool(const std::string& program, std::vector<std::string> args,
                         std::vector<std::string> env = {}) {
    return testsupport::runTool(program, std::move(args), std::move(env), {}, 120);
}

// The steps build on each other: the install must succeed before the files are looked at, and each
// program must exist before it is run for its version.
TEST(Install, PutsBothProgramsAndTheirManualPagesUnderDestdirAndPrefix) {
    BbsTree stage("install");
    // CMake puts DESTDIR in front of the prefix, so the files land in opt/kestral under the
    // stage's root. Without it the install would write to the machine's own /opt/kestral.
    RunResult installed = runInstallTool(
        KESTRAL_CMAKE_COMMAND, {"--install", KESTRAL_BUILD_DIR, "--prefix", "/opt/kestral"},
        {"DESTDIR=" + stage.root.string(), "PATH=/usr/bin:/bin"});
    ASSERT_EQ(installed.status, 0) << installed.transcript();

    fs::path root = stage.path("opt/kestral");
    for (const char* program : {"bin/kestral", "bin/kestral-view"}) {
        SCOPED_TRACE(program);
        struct stat info {};
        // An assertion that ends the test, since info holds the file's mode only when stat
        // succeeds.
        ASSERT_EQ(::stat((root / program).c_str(), &info), 0);
        EXPECT_TRUE(info.st_mode & S_IXUSR);
    }
    // The whole output is compared, newline included, so a new version number has to be changed
    // here and in the viewer's line below.
    EXPECT_EQ(runInstallTool((root / "bin/kestral").string(), {"--version"}).out, "kestral 2.59\n");
    EXPECT_EQ(runInstallTool((root / "bin/kestral-view").string(), {"--version"}).out,
              "kestral-view 2.59\n");
    // The manual pages compressed, as man reads them.
    for (const char* page : {"share/man/man1/kestral.1.gz", "share/man/man1/kestral-view.1.gz"}) {
        SCOPED_TRACE(page);
        // With -dc gzip writes the unpacked page to standard output and leaves the file alone; a
        // missing or uncompressed page shows as a nonzero status.
        RunResult text = runInstallTool("/bin/gzip", {"-dc", (root / page).string()});
        EXPECT_EQ(text.status, 0) << text.transcript();
        // Searching backwards from position 0 can match only at the start, so 0 means the page
        // opens with its title macro and anything else gives npos.
        EXPECT_EQ(text.out.rfind(".TH ", 0), 0u);
    }
}

// The manual names every message the program shows, so a sysop can look up
// whatever a run printed.
TEST(Manual, NamesEveryMessage) {
    const std::string text = testsupport::manualText();
    ASSERT_FALSE(text.empty());
    // Many entries are only the fixed part of a message, such as "Writing: ", where the rest
    // varies from run to run. Case, spacing and spelling must match the manual exactly, and a
    // message new to the program is checked only once it is listed here.
    const char* messages[] = {
        "Reading configuration file",
        "Scanning logs for transfer dates",
        "Reading logs for message traffic",
        " not found - skipping.",
        "Writing: ",
        "Output files are complete.",
        "Output file is complete.",
        "Configuration file: KESTRAL.CFG not in path.  See documentation.",
        "File: CONFDESC.DAT not in WC HOME directory, nothing done.",
        "Configuration file: KESTRAL.CFG bad format. See documentation.",
        "Duplicate HUB name found in the configuration: ",
        "UNITIALIZED File: CONFDESC.DAT found. Check MAKEWILD.",
        "Unable to locate MAKEWILD.DAT in the DOS path.",
        "Unsupported MAKEWILD version: ",
        "Unable to determine maximum conference number.",
        "Unable to determine maximum file areas number.",
        "ERROR Parsing HIGHLIGHT data from KESTRAL.CFG",
        "OBSOLETE WILDMail version, not supported.",
        "OBSOLETE GOMail version, not supported.",
        "Unable to handle wcUUCP on a system with ",
        "ERROR reading CONFDESC.DAT",
        "++ TRACEBACK: ",
        ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<",
        "Program will terminate in 5 seconds - or strike any key",
        "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY",
        "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER",
        "FAULTY FLOPPY DISK - PLEASE USE ANOTHER",
        "Program will terminate in 15 seconds - or strike any key",
        "ECode error: ",
        ", Element: 0",
        "kestral: configuration test is successful",
        "kestral: configuration test found ",
        "problem: ",
        "warning: ",
        "logs was found; drive C is ",
        "the one log was not found; drive C is / (the default, KESTRAL_DRIVES is not set)",
        ": the working directory lies under no mapped drive",
        " cannot be read; kept as it is",
        " cannot be read; kept as they are",
        "No traffic trend yet: the history holds fewer than two dates.",
    };
    // Expectations rather than assertions, so one run reports every message the manual lacks.
    for (const char* message : messages)
        EXPECT_NE(text.find(message), std::string::npos) << message;
}

}  // namespace
}  // namespace kestral
