/*
 * Checks DOS wildcard matching and the two searches that use DOS names, counting files and finding
 * the first one. The wildcard table calls the matcher directly, while the other tests build a
 * SearchTree, whose temporary folder is reached as a drive through KESTRAL_DRIVES. Relative
 * patterns start from the process's working directory, so the counting test moves into WC first.
 * An error code of 999 is planted before each tabled search, which tells a code left alone from
 * one that was stored.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/drive_map.h"
#include "platform/dos/file_search.h"
#include "platform/dos/host_state.h"
#include "support/bbs_tree.h"
#include "support/host_environment.h"
#include "support/host_kind.h"

namespace kestral::platform {
namespace {

using testsupport::BbsTree;
using testsupport::ScopedCwd;
using testsupport::ScopedEnv;

// A "?" takes exactly one character, so four of them cover MAKE and three do not. A closing ".*"
// also accepts a name with no extension, which lets "README.*" match readme but not readme2.
TEST(Wildcards, DosPatternsMatchWholeNamesInEitherCase) {
    struct Case {
        std::string pattern, name;
        bool match;
    } cases[] = {
        {"*.DAT", "makewild.dat", true},
        {"*.DAT", "MAKEWILD.DATA", false},
        {"????WILD.DAT", "MAKEWILD.DAT", true},
        {"???WILD.DAT", "MAKEWILD.DAT", false},
        {"A?C", "abc", true},
        {"A?C", "ac", false},
        {"*X*Y", "aXbXcY", true},
        {"*X*Y", "aXbXcYz", false},
        {"*.*", "README", true},
        {"*.*", ".profile", true},
        {"README.*", "readme", true},
        {"README.*", "readme.txt", true},
        {"README.*", "readme2", false},
        {"*", "anything.at.all", true},
        {"LOG*.TXT", "log.txt", true},
        {"*.TXT", "a.txt.bak", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::matchesWildcard(c.pattern, c.name), c.match)
            << c.pattern << " vs " << c.name;
}

// Member order matters: tree must exist before drives reads its mapping, and the variable must be
// set before the constructor body builds the map from it.
struct SearchTree {
    BbsTree tree;
    ScopedEnv drives{"KESTRAL_DRIVES", tree.drives()};
    HostState host;

    SearchTree() {
        // These give WC five entries, four files and the folder Logs, so "*.*" counts 5 below.
        for (const char* name : {"WC/MAKEWILD.DAT", "WC/confdesc.dat", "WC/KESTRAL.CFG",
                                 "WC/readme", "WC/Logs/tnet.log"})
            tree.write(name, "x");
        host.drives = driveMapFromEnvironment();
    }
};

TEST(CountFiles, CountsMatchesFoldersIncludedAndLeavesECodeAlone) {
    SearchTree t;
    ScopedCwd here(t.tree.path("WC"));
    struct Case {
        std::string pattern;
        int count;
    } cases[] = {
        {"C:\\WC\\*.DAT", 2},
        {"c:/wc/*.dat", 2},
        {"*.DAT", 2},
        {"C:\\WC\\*.*", 5},
        {"C:\\WC\\*", 5},
        {"C:\\WC\\????WILD.DAT", 1},
        {"C:\\WC\\makewild.dat", 1},
        {"C:\\WC\\LOGS", 1},
        {"LOGS\\*.LOG", 1},
        {"C:\\WC\\README.*", 1},
        {"C:\\WC\\NOPE*", 0},
        {"C:\\WC\\NOPE.DAT", 0},
        {"C:\\NOPE\\*.*", 0},
        {"C:\\WC\\KESTRAL.CFG\\*.*", 0},
        {"E:\\*.*", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        // Planted again for every row, so that a code changed by one pattern cannot be blamed on
        // the next.
        t.host.ecode = platform::ECode{999};
        EXPECT_EQ(countFiles(t.host.drives, c.pattern), c.count) << c.pattern;
        EXPECT_EQ(t.host.ecode, platform::ECode{999}) << c.pattern;
    }
}

TEST(CountFiles, TwoNamesDifferingOnlyInCaseAreOneFileByNameButTwoByPattern) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: it needs names that differ only in case, which a Windows "
                        "folder cannot hold";
    SearchTree t;
    t.tree.write("WC/makewild.dat", "y");
    // A name without wildcards counts once at most, though two entries fit it; a pattern counts
    // each entry.
    EXPECT_EQ(countFiles(t.host.drives, "C:\\WC\\MAKEWILD.DAT"), 1);
    EXPECT_EQ(countFiles(t.host.drives, "C:\\WC\\MAKEWILD.*"), 2);
}

// 258 means the folder exists but nothing in it fits, 259 that the folder itself is missing. With
// FilesOnly a folder is passed over, so "L*", which fits only Logs, ends in 258.
TEST(FindFirst, ECodeOfTheSearch) {
    SearchTree t;
    struct Case {
        std::string pattern;
        EntryKinds kinds;
        int ecode;
    } cases[] = {
        {"C:\\WC\\CONFDESC.DAT", EntryKinds::All, 0},
        {"C:\\WC\\*.CFG", EntryKinds::FilesOnly, 0},
        {"C:\\WC\\LOGS", EntryKinds::All, 0},
        {"C:\\WC\\LOGS", EntryKinds::FilesOnly, 258},
        {"C:\\WC\\L*", EntryKinds::FilesOnly, 258},
        {"C:\\WC\\MISSING.DAT", EntryKinds::All, 258},
        {"C:\\WC\\*.XYZ", EntryKinds::All, 258},
        {"C:\\NOPE\\CONFDESC.DAT", EntryKinds::All, 259},
        {"C:\\NOPE\\*.*", EntryKinds::All, 259},
    };
    for (const auto& c : cases) {
        t.host.ecode = platform::ECode{999};
        findFirst(t.host, c.pattern, c.kinds);
        EXPECT_EQ(t.host.ecode, platform::ECode{c.ecode}) << c.pattern;
    }
}

}  // namespace
}  // namespace kestral::platform
