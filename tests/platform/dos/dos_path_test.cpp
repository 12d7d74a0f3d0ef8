/*
 * Checks the translation between DOS names and host paths in both directions, starting from the
 * drive map read out of KESTRAL_DRIVES. Each test builds scratch folders, sets the variable, and
 * only then reads the map into a HostState, because the map is taken from the environment at that
 * call. Names are then resolved for reading or for creating, or the working directory and host
 * folders are turned back into DOS form. Relative names depend on the process's working directory,
 * so the tests that use them set it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/host_state.h"
#include "support/bbs_tree.h"
#include "support/host_environment.h"
#include "support/host_kind.h"

namespace kestral::platform {
namespace {

using testsupport::BbsTree;
using testsupport::ScopedCwd;
using testsupport::ScopedEnv;

// Gives the comparisons below text to work on, so a failed one prints the fault's name and not a
// bare enum value.
std::string faultName(PathFault fault) {
    switch (fault) {
        case PathFault::None:
            return "None";
        case PathFault::NoSuchFile:
            return "NoSuchFile";
        case PathFault::NoSuchPath:
            return "NoSuchPath";
        case PathFault::BadDrive:
            return "BadDrive";
        case PathFault::BadName:
            return "BadName";
        case PathFault::AccessRefused:
            return "AccessRefused";
    }
    // Reached only by a value outside the enumerators listed above.
    return "?";
}

TEST(DriveMap, ReadsKestralDrives) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: its host folders are POSIX paths; host_paths_win32_test "
                        "covers the Windows forms";
    // The fields c, d and e are the folders expected for those drives, empty where the drive is
    // undefined, and bad is the entry reported. The fourth row shows the tolerance: lower-case
    // letters, blanks around entries, doubled and trailing slashes and empty entries all pass
    // without a report. In the row starting with X, D=/d still takes effect after three entries
    // that do not.
    struct Case {
        std::optional<std::string> value;
        std::string c, d, e;
        std::string bad = {};
    } cases[] = {
        {std::nullopt, "/", "", ""},
        {"", "/", "", ""},
        {"C=/srv/bbs;D=/mnt/cd", "/srv/bbs", "/mnt/cd", ""},
        {"c=/srv/bbs/ ; d=/mnt//cd/;;", "/srv/bbs", "/mnt/cd", ""},
        // Drive C stays defined when the map leaves it out.
        {"D=/mnt/cd", "/", "/mnt/cd", ""},
        // Entries that are not a letter, "=" and an absolute folder are not used;
        // the first of them is kept for the message that ends the run.
        {"X;1=/a;E=relative;=/b;D=/d;C=", "/", "/d", "", "X"},
        {"C:/srv/bbs", "/", "", "", "C:/srv/bbs"},
        {"D=/d;C=srv/bbs", "/", "/d", "", "C=srv/bbs"},
        // A letter given twice: the second entry is not understood.
        {"C=/one;c=/two", "/one", "", "", "c=/two"},
    };
    for (const auto& c : cases) {
        ScopedEnv env("KESTRAL_DRIVES", c.value);
        DriveMap map = driveMapFromEnvironment();
        SCOPED_TRACE(c.value.value_or("(unset)"));
        // Roots are indexed by letter minus 'A', so C is 2, D is 3 and E is 4.
        EXPECT_EQ(map.hostRoot['C' - 'A'], c.c);
        EXPECT_EQ(map.hostRoot['D' - 'A'], c.d);
        EXPECT_EQ(map.hostRoot['E' - 'A'], c.e);
        EXPECT_EQ(map.badEntry, c.bad);
    }
}

// Drive C is the tree, drive D a folder beside it; the working directory is C:\WC.
struct PathTree {
    BbsTree tree{"c"};
    BbsTree door{"d"};
    // Needs both folders above it, so it has to stay declared after them; members are initialised
    // in the order they are declared.
    ScopedEnv drives{"KESTRAL_DRIVES", tree.drives() + ";D=" + door.root.string()};
    HostState host;

    PathTree() {
        tree.write("WC/KESTRAL.CFG", "x");
        tree.write("WC/Data/Conf.dat", "x");
        tree.makeFolder("Bin");
        door.write("DOOR.TXT", "x");
        host.drives = driveMapFromEnvironment();
    }
};

TEST(ResolveExisting, TranslatesDosPaths) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: it needs names that differ only in case, which a Windows "
                        "folder cannot hold";
    PathTree t;
    // The rows without a leading slash or backslash, and those with a bare "C:", are resolved from
    // here.
    ScopedCwd here(t.tree.path("WC"));
    // "C:DATA\CONF.DAT" has no backslash after the colon, so it starts at WC and gives
    // WC/Data/Conf.dat. Extra ".." steps stop at the drive's root. A file used as a folder is
    // NoSuchPath, while a missing last name is NoSuchFile and still gets a path. The length 22 is
    // 17 characters, the NUL and ".TXT"; without it the string would end at the NUL and test an
    // ordinary name.
    struct Case {
        std::string dos;
        std::string host;  // below drive C's folder ("d:" prefix: below drive D's)
        PathFault fault;
    } cases[] = {
        {"C:\\WC\\KESTRAL.CFG", "WC/KESTRAL.CFG", PathFault::None},
        {"c:/wc/kestral.cfg", "WC/KESTRAL.CFG", PathFault::None},
        {"C:\\WC/Data\\conf.DAT", "WC/Data/Conf.dat", PathFault::None},
        {"KESTRAL.CFG", "WC/KESTRAL.CFG", PathFault::None},
        {"data\\conf.dat", "WC/Data/Conf.dat", PathFault::None},
        {".\\DATA\\.\\CONF.DAT", "WC/Data/Conf.dat", PathFault::None},
        {"\\WC\\DATA", "WC/Data", PathFault::None},
        {"/wc/data/", "WC/Data", PathFault::None},
        {"C:DATA\\CONF.DAT", "WC/Data/Conf.dat", PathFault::None},
        {"..\\BIN", "Bin", PathFault::None},
        {"C:\\..\\..\\WC\\KESTRAL.CFG", "WC/KESTRAL.CFG", PathFault::None},
        {"C:\\", "", PathFault::None},
        {"C:", "WC", PathFault::None},
        {"D:\\door.txt", "d:DOOR.TXT", PathFault::None},
        // Another drive's current directory is its root.
        {"D:DOOR.TXT", "d:DOOR.TXT", PathFault::None},
        {"C:\\WC\\MISSING.DAT", "WC/MISSING.DAT", PathFault::NoSuchFile},
        {"C:\\NOPE\\X.DAT", "", PathFault::NoSuchPath},
        {"C:\\WC\\KESTRAL.CFG\\X", "", PathFault::NoSuchPath},
        {"E:\\X", "", PathFault::BadDrive},
        {"", "", PathFault::BadName},
        // A name reaches the host only whole: cut at its NUL it would name another file.
        {std::string("C:\\WC\\KESTRAL.CFG\0.TXT", 22), "", PathFault::BadName},
        {"C:\\WC\\KESTRAL.CFG\x01", "", PathFault::BadName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        HostPath got = resolveExisting(t.host.drives, c.dos);
        EXPECT_EQ(faultName(got.fault), faultName(c.fault));
        // A failing row with no host name has no path to compare. "C:\" also has an empty one but
        // succeeds, so it goes on and is compared with the drive's root.
        if (c.host.empty() && c.fault != PathFault::None) continue;
        std::filesystem::path want =
            c.host.rfind("d:", 0) == 0 ? t.door.path(c.host.substr(2)) : t.tree.path(c.host);
        // Normalising works on the text alone: it folds "." parts and doubled slashes and follows
        // no links.
        EXPECT_EQ(std::filesystem::path(got.path).lexically_normal(), want.lexically_normal());
    }
}

TEST(ResolveExisting, ExactNameFirstElseFirstCaseInsensitiveMatchInByteOrder) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: it needs names that differ only in case, which a Windows "
                        "folder cannot hold";
    BbsTree tree;
    ScopedEnv drives("KESTRAL_DRIVES", tree.drives());
    HostState host;
    host.drives = driveMapFromEnvironment();
    // Logs, logs and LOGS are three separate folders here, and each file holds its own name.
    for (const char* name : {"Logs/abc", "Logs/Abc", "Logs/ABC", "logs/x", "LOGS/y"})
        tree.write(name, name);
    // For aBC no exact name exists, and ABC wins over Abc and abc because upper-case letters have
    // the lower byte values.
    struct Case {
        std::string dos, host;
    } cases[] = {
        {"C:\\Logs\\abc", "Logs/abc"},
        {"C:\\Logs\\Abc", "Logs/Abc"},
        {"C:\\Logs\\aBC", "Logs/ABC"},
        {"C:\\LOGS\\y", "LOGS/y"},
        {"C:\\logs\\x", "logs/x"},
        // No exact "LoGs": "LOGS" comes first in byte order, and it has no x.
        {"C:\\LoGs\\y", "LOGS/y"},
    };
    for (const auto& c : cases) {
        HostPath got = resolveExisting(host.drives, c.dos);
        EXPECT_EQ(faultName(got.fault), "None") << c.dos;
        EXPECT_EQ(got.path, tree.path(c.host).string()) << c.dos;
    }
    // The choice of LOGS is final: logs does hold an x, but the search does not go back to try it.
    EXPECT_EQ(faultName(resolveExisting(host.drives, "C:\\LoGs\\x").fault), "NoSuchFile");
}

TEST(ResolveForCreate, ReplacesAnEntryOfTheSameNameElseKeepsTheNameAsGiven) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: it needs names that differ only in case, which a Windows "
                        "folder cannot hold";
    BbsTree tree;
    ScopedEnv drives("KESTRAL_DRIVES", tree.drives());
    HostState host;
    host.drives = driveMapFromEnvironment();
    tree.write("Out/Bull.bbs", "old");
    tree.write("Out/HELLO.BBS", "old");
    // An existing entry gives its own spelling, so BULL.BBS becomes Bull.bbs, while a new name
    // keeps the caller's: New.Bbs under the folder found as Out. A path ending in a backslash or
    // ".." names no file to create and is BadName. The length 20 is 15 characters, the NUL and
    // ".TXT".
    struct Case {
        std::string dos, host;
        PathFault fault;
    } cases[] = {
        {"C:\\OUT\\BULL.BBS", "Out/Bull.bbs", PathFault::None},
        {"C:\\out\\hello.bbs", "Out/HELLO.BBS", PathFault::None},
        {"C:\\OUT\\New.Bbs", "Out/New.Bbs", PathFault::None},
        {"C:\\NOWHERE\\NEW.BBS", "", PathFault::NoSuchPath},
        {"C:\\OUT\\", "", PathFault::BadName},
        {"C:\\OUT\\..", "", PathFault::BadName},
        {"Q:\\NEW.BBS", "", PathFault::BadDrive},
        {std::string("C:\\OUT\\BULL.BBS\0.TXT", 20), "", PathFault::BadName},
        {"C:\\OUT\\BULL\tX.BBS", "", PathFault::BadName},
    };
    for (const auto& c : cases) {
        HostPath got = resolveForCreate(host.drives, c.dos);
        EXPECT_EQ(faultName(got.fault), faultName(c.fault)) << c.dos;
        if (c.fault == PathFault::None) {
            EXPECT_EQ(got.path, tree.path(c.host).string()) << c.dos;
        }
    }
}

TEST(CurrentLocation, TheLongestMappedFolderHoldingTheWorkingDirectory) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: its host folders are POSIX paths; host_paths_win32_test "
                        "covers the Windows forms";
    BbsTree tree;
    tree.makeFolder("wc/Data");
    tree.makeFolder("cd/Files");
    // D lies inside C's folder: in it, D is the closer drive.
    ScopedEnv drives("KESTRAL_DRIVES", tree.drives() + ";D=" + tree.path("cd").string());
    HostState host;
    host.drives = driveMapFromEnvironment();
    // The directory comes back in upper case, with no leading backslash, and empty at a drive's
    // root. The folder cd lies in both drives; D's root is the longer match, so the answer is D
    // with an empty directory and not C with "CD".
    struct Case {
        std::string cwd;
        char drive;
        std::string directory;
    } cases[] = {
        {"", 'C', ""},   {"wc", 'C', "WC"},          {"wc/Data", 'C', "WC\\DATA"},
        {"cd", 'D', ""}, {"cd/Files", 'D', "FILES"},
    };
    for (const auto& c : cases) {
        ScopedCwd here(tree.path(c.cwd));
        auto location = currentLocation(host.drives);
        // Stops the test here, since the next lines dereference the optional.
        ASSERT_TRUE(location.has_value()) << c.cwd;
        EXPECT_EQ(location->drive, c.drive) << c.cwd;
        EXPECT_EQ(location->directory, c.directory) << c.cwd;
        EXPECT_EQ(currentDrive(host.drives), c.drive) << c.cwd;
    }
    // The host root contains the mapped folders but lies in none of them, so there is no location,
    // yet currentDrive still answers C.
    ScopedCwd outside("/");
    EXPECT_FALSE(currentLocation(host.drives).has_value());
    EXPECT_EQ(currentDrive(host.drives), 'C');
}

TEST(ResolveExisting, RelativeNamesOutsideTheDriveMapAreInTheWorkingDirectory) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: its host folders are POSIX paths; host_paths_win32_test "
                        "covers the Windows forms";
    BbsTree tree{"c"};
    // Not in the drive map, so no drive letter can describe the file in it.
    BbsTree elsewhere{"outside"};
    elsewhere.write("Kestral.cfg", "x");
    ScopedEnv drives("KESTRAL_DRIVES", tree.drives());
    HostState host;
    host.drives = driveMapFromEnvironment();
    ScopedCwd here(elsewhere.root);
    HostPath got = resolveExisting(host.drives, "KESTRAL.CFG");
    EXPECT_EQ(faultName(got.fault), "None");
    // The search ignores case here too: KESTRAL.CFG finds Kestral.cfg.
    EXPECT_EQ(got.path, elsewhere.path("Kestral.cfg").string());
}

TEST(DosFormOf, HostFoldersThroughTheDriveMap) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: its host folders are POSIX paths; host_paths_win32_test "
                        "covers the Windows forms";
    BbsTree tree;
    tree.makeFolder("Wc/Data");
    std::filesystem::create_directory_symlink(tree.path("Wc"), tree.path("link"));
    // Drive D is reached through a symbolic link; its real folder is Wc.
    ScopedEnv drives("KESTRAL_DRIVES", tree.drives() + ";D=" + tree.path("link").string());
    HostState host;
    host.drives = driveMapFromEnvironment();
    // Folders are matched by their spelling, not by where links lead: link/Data also lies below C,
    // but D's root is the longer match, and Wc/Data stays on C although it is the same folder on
    // disk. Case is kept, unlike in currentLocation. The "-other" row begins with the root's text
    // but is a sibling, so a match must end at a whole folder name.
    struct Case {
        std::string host;
        std::optional<std::string> dos;
    } cases[] = {
        {tree.root.string(), "C:\\"},
        {tree.root.string() + "/", "C:\\"},
        {tree.path("Wc/Data").string() + "/", "C:\\Wc\\Data"},
        {tree.path("link/Data").string(), "D:\\Data"},
        {tree.root.string() + "/Wc/../Wc", "C:\\Wc"},
        {"/", std::nullopt},
        {"relative/folder", std::nullopt},
        {tree.root.string() + "-other", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(dosFormOf(host.drives, c.host), c.dos) << c.host;
}

}  // namespace
}  // namespace kestral::platform
