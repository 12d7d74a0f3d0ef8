#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/dos/current_directory.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/host_state.h"
#include "platform/dos/path_entry_folder.h"
#include "platform/dos/path_search.h"
#include "support/bbs_tree.h"
#include "support/host_environment.h"
#include "support/host_kind.h"

namespace kestral::platform {
namespace {

using testsupport::BbsTree;
using testsupport::ScopedCwd;
using testsupport::ScopedEnv;

// Drive C is the tree; C:\BBS holds KESTRAL.CFG and HERE.CFG, C:\DOS a folder
// named KESTRAL.CFG, and the working directory C:\WC holds HERE.CFG too.
struct PathSearchTree {
    BbsTree tree;
    ScopedEnv drives{"KESTRAL_DRIVES", tree.drives()};
    HostState host;

    PathSearchTree() {
        tree.write("Bbs/Kestral.cfg", "x");
        tree.write("Bbs/HERE.CFG", "x");
        tree.write("WC/here.cfg", "x");
        tree.makeFolder("DOS/KESTRAL.CFG");
        host.drives = driveMapFromEnvironment();
    }
};

TEST(FindOnPath, DosAndHostPathValues) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: its host folders are POSIX paths; host_paths_win32_test "
                        "covers the Windows forms";
    PathSearchTree t;
    ScopedCwd here(t.tree.path("WC"));
    const std::string root = t.tree.root.string();
    struct Case {
        std::optional<std::string> path;
        std::string name;
        std::string directory;
        int ecode;
    } cases[] = {
        // DOS values: the entry exactly as written, its trailing "\" kept.
        {"C:\\DOS;C:\\BBS\\", "KESTRAL.CFG", "C:\\BBS\\", 0},
        {"C:\\DOS;C:\\BBS", "kestral.cfg", "C:\\BBS", 0},
        {"c:/dos;c:/bbs", "KESTRAL.CFG", "c:/bbs", 0},
        {"C:/BBS", "KESTRAL.CFG", "C:/BBS", 0},
        {"\\BBS", "KESTRAL.CFG", "\\BBS", 0},
        // An empty entry ends the search.
        {"C:\\DOS;;C:\\BBS", "KESTRAL.CFG", "", 258},
        {";C:\\BBS", "KESTRAL.CFG", "", 258},
        {"C:\\DOS;", "KESTRAL.CFG", "", 258},
        {"C:\\NOWHERE;C:\\BBS", "KESTRAL.CFG", "C:\\BBS", 0},
        // A folder of the name does not count as the file.
        {"C:\\DOS", "KESTRAL.CFG", "", 258},
        // Host values: ":" separators, empty entries dropped, DOS form.
        {root + "/DOS::" + root + "/Bbs", "KESTRAL.CFG", "C:\\Bbs", 0},
        {"/usr/bin:" + root + "/Bbs/:", "KESTRAL.CFG", "C:\\Bbs", 0},
        {"../Bbs", "KESTRAL.CFG", "C:\\Bbs", 0},
        {root + "/DOS", "KESTRAL.CFG", "", 258},
        {"", "KESTRAL.CFG", "", 258},
        {std::nullopt, "KESTRAL.CFG", "", 258},
        // The current directory comes first, whatever PATH says.
        {"C:\\BBS", "HERE.CFG", "", 0},
        {std::nullopt, "HERE.CFG", "", 0},
        {"C:\\BBS", "", "", 258},
    };
    for (const auto& c : cases) {
        ScopedEnv path("PATH", c.path);
        SCOPED_TRACE(c.path.value_or("(unset)") + " / " + c.name);
        t.host.ecode = platform::ECode{999};
        EXPECT_EQ(findOnPath(t.host, c.name), c.directory);
        EXPECT_EQ(t.host.ecode, platform::ECode{c.ecode});
    }
}

// The folder a found PATH entry names is the one the search looked in: a
// relative entry is taken from the current directory of its drive.
TEST(PathEntryFolder, TheFolderTheSearchLookedIn) {
    PathSearchTree t;
    t.tree.makeFolder("WC/DISP");
    ScopedCwd here(t.tree.path("WC/DISP"));
    t.host.drives.hostRoot['D' - 'A'] = t.tree.path("DOS").string();
    struct Case {
        std::string entry;
        std::string folder;
    } cases[] = {
        {"", "C:\\WC\\DISP"},  // found in the current directory
        {"C:\\BBS", "C:\\BBS"},
        {"\\BBS\\", "C:\\BBS"},
        {"..\\", "C:\\WC"},
        {"..\\..\\..\\BBS", "C:\\BBS"},  // a drive's root has no parent
        {"SUB\\.\\X", "C:\\WC\\DISP\\SUB\\X"},
        {"C:..", "C:\\WC"},
        {"c:", "C:\\"},    // searched as C:\NAME
        {"D:X", "D:\\X"},  // another drive's current directory is its root
        {"C:/WC/DISP/..", "C:\\WC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathEntryFolder(t.host.drives, c.entry), c.folder) << c.entry;
}

TEST(GetCurrentDir, DriveAndDirectoryOfTheWorkingDirectory) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: its host folders are POSIX paths; host_paths_win32_test "
                        "covers the Windows forms";
    BbsTree tree;
    tree.makeFolder("wc/Data");
    tree.makeFolder("cd");
    ScopedEnv drives("KESTRAL_DRIVES", tree.drives() + ";D=" + tree.path("cd").string());
    HostState host;
    host.drives = driveMapFromEnvironment();
    struct Case {
        std::string cwd;
        int askedDrive;
        std::string directory;
        int drive, ecode;
    } cases[] = {
        {"", 0, "", 3, 0},
        {"wc/Data", 0, "WC\\DATA", 3, 0},
        {"wc/Data", 3, "WC\\DATA", 3, 0},
        {"wc/Data", 4, "", 3, 0},    // D's current directory is its root
        {"wc/Data", 5, "", 3, 259},  // E is not mapped
        {"cd", 0, "", 4, 0},
    };
    for (const auto& c : cases) {
        ScopedCwd here(tree.path(c.cwd));
        int drive = -1;
        host.ecode = platform::ECode{999};
        EXPECT_EQ(getCurrentDir(host, c.askedDrive, drive), c.directory) << c.cwd;
        EXPECT_EQ(drive, c.drive) << c.cwd;
        EXPECT_EQ(host.ecode, platform::ECode{c.ecode}) << c.cwd;
    }
    ScopedCwd outside("/");
    int drive = -1;
    EXPECT_EQ(getCurrentDir(host, 0, drive), "");
    EXPECT_EQ(host.ecode, platform::ECode::PathNotFound);
}

TEST(WchomeValue, HostFoldersInDosFormOtherValuesAsWritten) {
    if (testsupport::kWindowsHost)
        GTEST_SKIP() << "not on Windows: its host folders are POSIX paths; host_paths_win32_test "
                        "covers the Windows forms";
    BbsTree tree;
    tree.makeFolder("Wc");
    ScopedEnv drives("KESTRAL_DRIVES", tree.drives());
    HostState host;
    host.drives = driveMapFromEnvironment();
    struct Case {
        std::optional<std::string> value;
        std::string dos;
    } cases[] = {
        {std::nullopt, ""},
        {"", ""},
        {"C:\\WC", "C:\\WC"},
        {"c:\\wc\\", "c:\\wc\\"},
        {"WC", "WC"},
        {tree.path("Wc").string(), "C:\\Wc"},
        {tree.path("Wc").string() + "/", "C:\\Wc"},
        {tree.root.string(), "C:\\"},
        {tree.root.string() + "-elsewhere", ""},
    };
    for (const auto& c : cases) {
        ScopedEnv wchome("WCHOME", c.value);
        EXPECT_EQ(wchomeValue(host.drives), c.dos) << c.value.value_or("(unset)");
    }
}

}  // namespace
}  // namespace kestral::platform
