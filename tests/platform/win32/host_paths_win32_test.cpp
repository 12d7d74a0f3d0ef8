// The DOS view on a Windows host: every drive letter is the host's own unless
// KESTRAL_DRIVES maps it, host folders in X:\ and \\server\share form, WCHOME
// and PATH in DOS form only, ECode from the system's own error codes, file
// identity by volume and file index, code page 437 names through the wide
// API, and a bulletin replaced while another program still reads the old one.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/dos/binary_file.h"
#include "platform/dos/current_directory.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/file_identity.h"
#include "platform/dos/file_search.h"
#include "platform/dos/host_state.h"
#include "platform/dos/path_search.h"
#include "platform/dos/text_file.h"
#include "platform/output_file.h"
#include "platform/text/line_reader.h"
#include "shared/run_stop.h"
#include "support/bbs_tree.h"
#include "support/drive_letters_win32.h"
#include "support/host_environment.h"

namespace kestral::platform {
namespace {

using testsupport::BbsTree;
using testsupport::driveLetterMissing;
using testsupport::ScopedCwd;
using testsupport::ScopedEnv;

// The tree's folder as the services keep host paths: "/" between components.
std::string hostForm(const std::filesystem::path& path) {
    std::string text = path.string();
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

TEST(DriveMapOnWindows, EachLetterIsTheHostsOwnDriveUnlessKestralDrivesMapsIt) {
    const char missing = driveLetterMissing();
    ASSERT_NE(missing, 0);
    struct Case {
        const char* drives;  // nullptr: unset
        std::string c;       // what drive C stands for
        std::string badEntry;
    };
    const Case cases[] = {
        {nullptr, "C:/", ""},
        {"C=D:\\BBS", "D:/BBS", ""},
        {"c=d:/bbs/wc/", "D:/bbs/wc", ""},
        {"C=\\\\server\\share\\bbs", "//server/share/bbs", ""},
        {"C=\\\\server\\share", "//server/share", ""},
        {"C=/srv/bbs", "C:/", "C=/srv/bbs"},
        {"C=D:BBS", "C:/", "C=D:BBS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drives ? c.drives : "(unset)");
        ScopedEnv drives("KESTRAL_DRIVES",
                         c.drives ? std::optional<std::string>(c.drives) : std::nullopt);
        const DriveMap map = driveMapFromEnvironment();
        EXPECT_EQ(map.hostRoot['C' - 'A'], c.c);
        EXPECT_EQ(map.badEntry, c.badEntry);
        // A letter with no drive behind it stands for nothing.
        EXPECT_EQ(map.hostRoot[static_cast<std::size_t>(missing - 'A')], "");
    }
}

// C:\WC holds MAKEWILD.DAT, drive C being the tree.
struct WindowsTree {
    BbsTree tree;
    ScopedEnv drives{"KESTRAL_DRIVES", tree.drives()};
    HostState host;

    WindowsTree() {
        tree.write("WC/MAKEWILD.DAT", "limits");
        tree.write("WC/DISP/BULL5.BBS", "old bulletin\r\n");
        host.drives = driveMapFromEnvironment();
    }
};

TEST(PathsOnWindows, DosNamesResolveThroughTheMapAndFailuresKeepTheSystemsCodes) {
    WindowsTree t;
    const HostPath found = resolveExisting(t.host.drives, "c:\\wc\\makewild.dat");
    EXPECT_EQ(found.fault, PathFault::None);
    EXPECT_EQ(GetFileAttributesA(found.path.c_str()) != INVALID_FILE_ATTRIBUTES, true)
        << found.path;

    struct Case {
        const char* name;
        int ecode;
    };
    // A missing folder is 259, not the 258 of a missing file that the C
    // runtime's errno would give for both.
    const Case cases[] = {
        {"C:\\WC\\MAKEWILD.DAT", 0},
        {"C:\\WC\\NOPE.DAT", 258},
        {"C:\\NOPE\\MAKEWILD.DAT", 259},
        {"C:\\WC\\DISP", 261},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int handle = 0;
        openFile(t.host, c.name, Access::ReadOnly, handle);
        EXPECT_EQ(t.host.ecode, platform::ECode{c.ecode});
        if (handle != 0) closeFile(t.host, handle);
    }
    findFirst(t.host, "C:\\NOPE\\*.*");
    EXPECT_EQ(t.host.ecode, platform::ECode::PathNotFound);
    EXPECT_EQ(countFiles(t.host.drives, "C:\\WC\\*.DAT"), 1);
}

TEST(PathsOnWindows, WorkingDirectoryAndHostFoldersInDosForm) {
    WindowsTree t;
    {
        ScopedCwd here(t.tree.path("WC/DISP"));
        const auto location = currentLocation(t.host.drives);
        ASSERT_TRUE(location);
        EXPECT_EQ(location->drive, 'C');
        EXPECT_EQ(location->directory, "WC\\DISP");
        int drive = 0;
        EXPECT_EQ(getCurrentDir(t.host, 0, drive), "WC\\DISP");
        EXPECT_EQ(drive, 3);
    }
    EXPECT_EQ(dosFormOf(t.host.drives, t.tree.path("WC").string()), "C:\\WC");
    EXPECT_EQ(dosFormOf(t.host.drives, hostForm(t.tree.path("WC"))), "C:\\WC");

    // Without KESTRAL_DRIVES the working directory is where Windows says it is.
    ScopedEnv unmapped("KESTRAL_DRIVES", std::nullopt);
    ScopedCwd here(t.tree.path("WC"));
    const auto location = currentLocation(DriveMap{});
    ASSERT_TRUE(location);
    const std::string expected = hostForm(t.tree.path("WC"));
    EXPECT_EQ(location->drive, expected[0]);
    std::string directory = expected.substr(3);
    for (char& c : directory) c = c == '/' ? '\\' : (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    EXPECT_EQ(location->directory, directory);
}

TEST(PathsOnWindows, WchomeAndPathAreDosTexts) {
    WindowsTree t;
    ScopedEnv wchome("WCHOME", "C:\\WC");
    EXPECT_EQ(wchomeValue(t.host.drives), "C:\\WC");
    // A folder in the host's own form is a DOS path on Windows: as written.
    ScopedEnv hostWchome("WCHOME", t.tree.path("WC").string());
    EXPECT_EQ(wchomeValue(t.host.drives), t.tree.path("WC").string());

    ScopedEnv path("PATH", "C:\\DOS;C:\\WC");
    EXPECT_EQ(findOnPath(t.host, "MAKEWILD.DAT"), "C:\\WC");
    EXPECT_EQ(t.host.ecode, platform::ECode::Success);
}

TEST(PathsOnWindows, TwoNamesOfOneFileAreOneFile) {
    WindowsTree t;
    const auto a = identityOf(t.host.drives, "C:\\WC\\MAKEWILD.DAT");
    const auto b = identityOf(t.host.drives, "c:/wc/disp/../makewild.dat");
    const auto other = identityOf(t.host.drives, "C:\\WC\\DISP\\BULL5.BBS");
    ASSERT_TRUE(a && b && other);
    EXPECT_TRUE(a->device == b->device && a->file == b->file);
    EXPECT_FALSE(a->device == other->device && a->file == other->file);
}

TEST(OutputOnWindows, CodePage437NamesReachTheWideApi) {
    WindowsTree t;
    OutputFile out;
    // 0x81 is u with diaeresis in code page 437.
    createOutput(t.host.drives, out, "C:\\WC\\DISP\\M\x81LL.BBS");
    writeOutputLine(out, "line");
    commitOutput(out);
    const std::wstring wide = t.tree.path("WC/DISP").wstring() + L"\\M\u00FCLL.BBS";
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(countFiles(t.host.drives, "C:\\WC\\DISP\\M\x81LL.*"), 1);
    EXPECT_EQ(countFiles(t.host.drives, "C:\\WC\\DISP\\m\x81ll.bbs"), 1);
}

std::size_t entriesIn(const std::filesystem::path& folder) {
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++entries;
    }
    return entries;
}

HANDLE openForReading(const std::filesystem::path& path) {
    return CreateFileW(path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(OutputOnWindows, ABulletinHeldOpenIsReplacedOnceItsReaderLetsGo) {
    WindowsTree t;
    const HANDLE reader = openForReading(t.tree.path("WC/DISP/BULL5.BBS"));
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::thread release([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        CloseHandle(reader);
    });
    OutputFile out;
    try {
        createOutput(t.host.drives, out, "C:\\WC\\DISP\\BULL5.BBS");
        writeOutputLine(out, "new bulletin");
        commitOutput(out);
    } catch (const RunStop& stop) {
        ADD_FAILURE() << "the run stopped with error " << numberOf(stop.errorNumber);
    }
    release.join();
    EXPECT_EQ(t.tree.read("WC/DISP/BULL5.BBS"), "new bulletin\r\n");
    EXPECT_EQ(entriesIn(t.tree.path("WC/DISP")), 1u) << "the temporary file is gone";
}

TEST(OutputOnWindows, ABulletinNeverLetGoEndsTheRunAndKeepsTheOldOne) {
    WindowsTree t;
    const HANDLE reader = openForReading(t.tree.path("WC/DISP/BULL5.BBS"));
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    OutputFile out;
    createOutput(t.host.drives, out, "C:\\WC\\DISP\\BULL5.BBS");
    writeOutputLine(out, "new bulletin");
    try {
        commitOutput(out);
        ADD_FAILURE() << "the bulletin was replaced while held open";
    } catch (const RunStop& stop) {
        EXPECT_EQ(stop.errorNumber, ErrorNumber::PermissionDenied);  // permission denied
        EXPECT_EQ(stop.file.reason, "in use by another program");
    }
    CloseHandle(reader);
    EXPECT_EQ(t.tree.read("WC/DISP/BULL5.BBS"), "old bulletin\r\n");
    EXPECT_EQ(entriesIn(t.tree.path("WC/DISP")), 1u) << "the temporary file is gone";
}

// A reserved device name in any folder is the device, not a file: refused
// as one, nothing written, nothing read.
TEST(OutputOnWindows, ADeviceNameIsRefusedAsNoFile) {
    WindowsTree t;
    for (const char* name :
         {"C:\\WC\\DISP\\NUL", "C:\\WC\\DISP\\com1.bbs", "C:\\WC\\DISP\\CONIN$"}) {
        SCOPED_TRACE(name);
        OutputFile out;
        try {
            createOutput(t.host.drives, out, name);
            writeOutputLine(out, "new bulletin");
            commitOutput(out);
            ADD_FAILURE() << "a device was written as a bulletin";
        } catch (const RunStop& stop) {
            EXPECT_EQ(stop.errorNumber, ErrorNumber::PathFileAccessError);
            EXPECT_EQ(stop.file.reason, "a device name, not a file");
        }
        EXPECT_EQ(entriesIn(t.tree.path("WC/DISP")), 1u) << "a temporary file is left";
    }
    // Nor is one read as a log: nothing waits on the console or a port.
    for (const char* name : {"C:\\WC\\CON", "C:\\WC\\aux.log", "C:\\WC\\CONIN$"}) {
        SCOPED_TRACE(name);
        LineReader reader;
        try {
            openText(t.host.drives, name, reader);
            ADD_FAILURE() << "a device was opened as a log";
        } catch (const RunStop& stop) {
            EXPECT_EQ(stop.errorNumber, ErrorNumber::PathFileAccessError);
            EXPECT_EQ(stop.file.reason, "a device name, not a file");
        }
        closeLines(reader);
    }
}

// A temporary that no program holds open is a dead run's, even one named
// with this process's own id (under wine every first process of a fresh
// server has the same); one held open is a live run's and stays.
TEST(OutputOnWindows, AnUnheldTemporaryIsADeadRunsWhateverItsId) {
    WindowsTree t;
    const std::string self = std::to_string(GetCurrentProcessId());
    const std::string stale = "WC/DISP/.BULL5.BBS.kestral-" + self + "-7";
    const std::string live = "WC/DISP/.BULL5.BBS.kestral-" + self + "-8";
    t.tree.write(stale, "a partial bulletin");
    t.tree.write(live, "a bulletin being written");
    const HANDLE writer =
        CreateFileW(t.tree.path(live).wstring().c_str(), GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    OutputFile out;
    createOutput(t.host.drives, out, "C:\\WC\\DISP\\BULL5.BBS");
    writeOutputLine(out, "new bulletin");
    commitOutput(out);
    CloseHandle(writer);
    EXPECT_FALSE(std::filesystem::exists(t.tree.path(stale)));
    EXPECT_EQ(t.tree.read(live), "a bulletin being written");
    EXPECT_EQ(t.tree.read("WC/DISP/BULL5.BBS"), "new bulletin\r\n");
}

}  // namespace
}  // namespace kestral::platform
