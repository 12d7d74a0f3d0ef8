// The demo BBS where a Windows sysop keeps it: on drive C itself, with no
// KESTRAL_DRIVES, run from C:\WC as the nightly batch does. The bulletins and
// the printed lines are the Linux run's golden files, byte for byte; then the
// nightly batch lines of README.TXT, run by cmd on a broken night, leave its
// error lines in the log. The demo
// is put in the root of drive C, so the test runs only under wine, whose
// drive C is the build's own wine prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/bbs_tree.h"
#include "support/golden_files.h"

namespace kestral {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceFolder = KESTRAL_SOURCE_DIR;
const fs::path kDemoGolden = testsupport::kGoldenFolder / "demo";
using testsupport::readFile;

bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The demo's folders in the root of drive C, removed again at the end.
struct DemoOnDriveC {
    const fs::path root = "C:\\";
    std::vector<fs::path> placed;

    DemoOnDriveC() {
        for (const auto& entry : fs::directory_iterator(kSourceFolder / "examples/demo-bbs")) {
            const fs::path target = root / entry.path().filename();
            fs::remove_all(target);
            fs::copy(entry.path(), target, fs::copy_options::recursive);
            placed.push_back(target);
        }
    }
    ~DemoOnDriveC() {
        std::error_code ignored;
        for (const fs::path& folder : placed) fs::remove_all(folder, ignored);
    }
};

TEST(NativeDrive, TheDemoOnDriveCWritesTheGoldenBulletinsAndTheNightlyLinesLogAFailure) {
    if (!underWine()) GTEST_SKIP() << "puts the demo BBS in C:\\; runs only under wine";
    DemoOnDriveC demo;
    testsupport::RunOptions make;
    make.args = {(kSourceFolder / "examples/demo-bbs.txt").string(), "C:\\WC"};
    const auto made = testsupport::runExecutable(MAKE_DEMO_DATA_BINARY, make);
    ASSERT_EQ(made.status, 0) << made.transcript();

    testsupport::RunOptions run;
    run.env = {"WCHOME=C:\\WC", testsupport::kFixedNight};
    run.cwd = "C:\\WC";
    const auto result = testsupport::runExecutable(KESTRAL_BINARY, run);
    EXPECT_EQ(result.status, 0) << result.transcript();
    EXPECT_EQ(result.out, readFile(kDemoGolden / "stdout.txt"));
    // The golden run's lines on standard error, its tree being the root of C:.
    std::string errors = readFile(kDemoGolden / "stderr.txt");
    for (std::size_t at; (at = errors.find("{ROOT}")) != std::string::npos;)
        errors.replace(at, 6, "C:");
    for (char& c : errors)
        if (c == '/') c = '\\';
    EXPECT_EQ(result.err, errors);
    std::size_t bulletins = 0;
    for (const auto& entry : fs::directory_iterator(kDemoGolden / "files/WC/DISP")) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_TRUE(readFile(entry.path()) == readFile("C:\\WC\\DISP" / entry.path().filename()));
        ++bulletins;
    }
    EXPECT_EQ(bulletins, 6u);

    // The nightly lines of README.TXT, through cmd from another drive, on a
    // night whose BBS has lost its MAKEWILD.DAT: the log keeps the error lines.
    char other = 0;
    for (char letter = 'D'; letter <= 'Z' && other == 0; ++letter)
        if ((GetLogicalDrives() & (1u << (letter - 'A'))) != 0) other = letter;
    ASSERT_NE(other, 0) << "no drive but C";
    fs::copy_file(KESTRAL_BINARY, "C:\\WC\\KESTRAL.EXE");
    fs::remove("C:\\WC\\MAKEWILD.DAT");
    std::ofstream("C:\\WC\\NIGHTLY.BAT", std::ios::binary)
        << "CD /D C:\\WC\r\nC:\\WC\\KESTRAL.EXE > C:\\WC\\KESTRAL.LOG 2>&1\r\n";
    testsupport::RunOptions night;
    night.args = {"/c", "C:\\WC\\NIGHTLY.BAT"};
    night.env = {"SystemRoot=C:\\windows", "PATH=C:\\windows\\system32"};
    night.cwd = std::string(1, other) + ":\\";
    const auto batch = testsupport::runExecutable("C:\\windows\\system32\\cmd.exe", night);
    EXPECT_EQ(batch.status, 3) << batch.transcript();
    const std::string log = readFile("C:\\WC\\KESTRAL.LOG");
    EXPECT_NE(log.find("Unable to locate MAKEWILD.DAT in the DOS path."), std::string::npos) << log;
    EXPECT_NE(log.find("ECode error: 258, Element: 0"), std::string::npos) << log;
}

}  // namespace
}  // namespace kestral
