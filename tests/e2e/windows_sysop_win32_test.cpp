// What a Windows sysop meets, run through the built programs with no
// KESTRAL_DRIVES: every drive letter is the host's own. A configuration file
// and a bulletin named with a code page 437 letter on the command line, the
// drive letters in the configuration test's words, a bulletin on a letter
// with no drive, one with the read-only attribute, and one whose path is
// longer than 260 characters. Few runs of a test each: under wine each test
// starts wine anew.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "support/bbs_tree.h"
#include "support/drive_letters_win32.h"

namespace kestral {
namespace {

namespace fs = std::filesystem;
using testsupport::BbsTree;
using testsupport::driveLetterMissing;
using testsupport::RunOptions;
using testsupport::RunResult;

// The tree's folder as a DOS name: on Windows the host's own.
std::string dosName(const BbsTree& tree, std::string_view relative) {
    std::string name = tree.path(relative).string();
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

// A name as the test's own runner passes arguments, in the ANSI code page;
// empty when that code page has no such letter.
std::string ansiBytes(const std::wstring& wide) {
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, &lost);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), size,
                        nullptr, &lost);
    return lost ? std::string() : bytes;
}

void writeWide(const std::wstring& path, std::string_view bytes) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

RunOptions inFolder(const BbsTree& tree, std::vector<std::string> args) {
    RunOptions options;
    options.args = std::move(args);
    options.env = {"TERM=dumb"};
    options.cwd = tree.path("WC");
    return options;
}

bool mentions(const std::string& text, std::string_view words) {
    return text.find(words) != std::string::npos;
}

TEST(WindowsSysop, NamesOnTheCommandLineAndDriveLettersInWindowsWords) {
    const char missing = driveLetterMissing();
    ASSERT_NE(missing, 0);
    const std::string cfgName = ansiBytes(L"M\u00DCLL.CFG");
    if (cfgName.empty()) GTEST_SKIP() << "the ANSI code page has no U with diaeresis";
    BbsTree tree("sysop-words");
    testsupport::writeMinimalBbs(tree);
    tree.write("WC/DISP/KEPT.BBS", "the sysop's own bulletin\r\n");
    ASSERT_NE(SetFileAttributesW(tree.path("WC/DISP/KEPT.BBS").wstring().c_str(),
                                 FILE_ATTRIBUTE_READONLY),
              0);
    const std::string kept = dosName(tree, "WC\\DISP\\KEPT.BBS");
    // The end of the name in both forms, the host's as the run found it.
    const std::string keptBoth = "\\DISP\\KEPT.BBS)";
    const std::string nowhere = std::string(1, missing) + ":\\DISP\\BULL5.BBS";
    // 0x9A is U with diaeresis in code page 437.
    writeWide(tree.path("WC").wstring() + L"\\M\u00DCLL.CFG",
              "BBSNAME=Test\r\nBULLETIN=" + kept + "\r\nHELLO=" + nowhere + "\r\n");

    // The configuration test of the file named with that letter.
    const RunResult checked = testsupport::runProgram(inFolder(tree, {"--check", cfgName}));
    EXPECT_EQ(checked.status, 1) << checked.transcript();
    EXPECT_TRUE(mentions(checked.out, "M\x9ALL.CFG")) << checked.transcript();
    EXPECT_TRUE(mentions(checked.out, "drive C is C:\\ (the host's own drive)"))
        << checked.transcript();
    EXPECT_FALSE(mentions(checked.out, "(KESTRAL_DRIVES)")) << checked.transcript();
    EXPECT_TRUE(mentions(checked.out, keptBoth + ": marked read-only, the run keeps it"))
        << checked.transcript();
    EXPECT_TRUE(mentions(checked.out, "(there is no drive " + std::string(1, missing) + ":)"))
        << checked.transcript();

    // The run keeps the bulletin and its attribute.
    const RunResult run = testsupport::runProgram(inFolder(tree, {cfgName}));
    EXPECT_EQ(run.status, 2) << run.transcript();
    EXPECT_TRUE(run.hasErrorLine("DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY"))
        << run.transcript();
    EXPECT_TRUE(mentions(run.err, keptBoth + ": ")) << run.transcript();
    EXPECT_TRUE(mentions(run.err, "(the file is marked read-only)")) << run.transcript();
    EXPECT_EQ(tree.read("WC/DISP/KEPT.BBS"), "the sysop's own bulletin\r\n");
    EXPECT_NE(GetFileAttributesW(tree.path("WC/DISP/KEPT.BBS").wstring().c_str()) &
                  FILE_ATTRIBUTE_READONLY,
              0u);
    SetFileAttributesW(tree.path("WC/DISP/KEPT.BBS").wstring().c_str(), FILE_ATTRIBUTE_NORMAL);

    // kestral-view opens a bulletin named with that letter.
    writeWide(tree.path("WC/DISP").wstring() + L"\\M\u00DCLL.BBS", "@0E@Hello\r\n");
    const RunResult shown = testsupport::runExecutable(
        KESTRAL_VIEW_BINARY, inFolder(tree, {"DISP\\" + ansiBytes(L"M\u00DCLL.BBS")}));
    EXPECT_EQ(shown.status, 0) << shown.transcript();
    EXPECT_EQ(shown.out, "Hello\n");
    // Its page's title: the name without its folder, the letter in UTF-8.
    const RunResult page = testsupport::runExecutable(
        KESTRAL_VIEW_BINARY, inFolder(tree, {"--html", "DISP\\" + ansiBytes(L"M\u00DCLL.BBS")}));
    EXPECT_EQ(page.status, 0) << page.transcript();
    EXPECT_TRUE(mentions(page.out, "<title>M\xC3\x9CLL.BBS</title>")) << page.out;
}

// A bulletin 300 characters down a folder tree is written through the long
// forms of the wide API.
TEST(WindowsSysop, ABulletinPathOf300CharactersIsWritten) {
    BbsTree tree("long-path");
    tree.makeFolder("WC");
    std::string dos = dosName(tree, "WC");
    for (char level = 'A'; dos.size() < 250; ++level) {
        dos += "\\" + std::string(40, level);
        const std::wstring folder = L"\\\\?\\" + std::wstring(dos.begin(), dos.end());
        ASSERT_NE(CreateDirectoryW(folder.c_str(), nullptr), 0) << dos;
    }
    const std::string bulletin = dos + "\\" + std::string(300 - dos.size() - 5, 'B') + ".TXT";
    ASSERT_EQ(bulletin.size(), 300u);
    testsupport::writeMinimalBbs(tree, "BBSNAME=Test\r\nBULLETIN=" + bulletin + "\r\n");

    const RunResult run = testsupport::runProgram(inFolder(tree, {}));
    EXPECT_EQ(run.status, 0) << run.transcript();
    const std::wstring written = L"\\\\?\\" + std::wstring(bulletin.begin(), bulletin.end());
    WIN32_FILE_ATTRIBUTE_DATA data{};
    EXPECT_NE(GetFileAttributesExW(written.c_str(), GetFileExInfoStandard, &data), 0)
        << run.transcript();
    EXPECT_GT(data.nFileSizeLow, 0u);
    std::error_code ignored;
    fs::remove_all(fs::path(L"\\\\?\\" + tree.path("WC").wstring()), ignored);
}

}  // namespace
}  // namespace kestral
