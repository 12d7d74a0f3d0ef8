// The Windows console as the sysop sees it: kestral.exe run on the demo BBS
// in this test's own console, the console read back cell by cell, and every
// row of the frame compared with the screen model that the same run draws
// in-process, the record from which the Linux terminal is drawn too: the same
// characters and the same PC colours on every row.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "driver/run/run.h"
#include "driver/run/run_context.h"
#include "shared/cp437.h"
#include "support/bbs_tree.h"
#include "support/console_capture.h"
#include "support/host_environment.h"

namespace kestral::console {
namespace {

namespace fs = std::filesystem;
using testsupport::BbsTree;

const fs::path kSources = KESTRAL_SOURCE_DIR;

void makeDemo(const BbsTree& tree) {
    fs::copy(kSources / "examples/demo-bbs", tree.root, fs::copy_options::recursive);
    // The link-health lines come after the screen is handed back: left aside here.
    std::ofstream(tree.path("WC/KESTRAL.CFG"), std::ios::binary | std::ios::app)
        << "STALEDAYS=0\r\n";
    testsupport::RunOptions options;
    options.args = {(kSources / "examples/demo-bbs.txt").string(), tree.path("WC").string()};
    const auto made = testsupport::runExecutable(MAKE_DEMO_DATA_BINARY, options);
    ASSERT_EQ(made.status, 0) << made.transcript();
}

// The demo's run in-process, on a colour display of `rows` rows.
ScreenModel modelOfDemoRun(int rows) {
    BbsTree tree("model");
    makeDemo(tree);
    RunContext ctx;
    testsupport::ConsoleCapture capture(ctx.console, rows, testsupport::kColour);
    testsupport::ScopedEnv drives("KESTRAL_DRIVES", tree.drives());
    testsupport::ScopedEnv home("WCHOME", "C:\\WC");
    testsupport::ScopedCwd here(tree.path("WC"));
    driver::runKestral(ctx);
    return ctx.console.screen;
}

// Runs the program in this process's console and waits for it.
int runInThisConsole(const BbsTree& tree) {
    std::wstring commandLine = L"\"" + fs::path(KESTRAL_BINARY).wstring() + L"\"";
    std::wstring environment;
    for (const std::string& entry :
         {"KESTRAL_DRIVES=" + tree.drives(), std::string("WCHOME=C:\\WC"),
          std::string("SystemRoot=") +
              (std::getenv("SystemRoot") ? std::getenv("SystemRoot") : "")})
        environment += fs::path(entry).wstring() + L'\0';
    environment += L'\0';
    const std::wstring folder = tree.path("WC").wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                       CREATE_UNICODE_ENVIRONMENT, environment.data(), folder.c_str(), &startup,
                       &process) == 0)
        return -1;
    WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

// The console's whole buffer, row by row.
std::vector<std::vector<CHAR_INFO>> readConsole(HANDLE out) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out, &info);
    const SHORT width = info.dwSize.X;
    std::vector<std::vector<CHAR_INFO>> rows;
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
        std::vector<CHAR_INFO> row(static_cast<std::size_t>(width));
        SMALL_RECT area{0, y, static_cast<SHORT>(width - 1), y};
        if (ReadConsoleOutputW(out, row.data(), COORD{width, 1}, COORD{0, 0}, &area) == 0) break;
        rows.push_back(std::move(row));
    }
    return rows;
}

constexpr char kHex[] = "0123456789ABCDEF";

wchar_t glyphOf(std::uint8_t ch) {
    return static_cast<wchar_t>(cp437CodePoint(ch));
}

TEST(ConsoleOnWindows, TheFrameReadBackHasTheScreenModelsRowsAndColours) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO window{};
    if (GetConsoleScreenBufferInfo(out, &window) == 0)
        GTEST_SKIP() << "no console here: ctest runs this test on a terminal of its own "
                        "(ConsoleOnWindows.FrameReadBack)";
    const int rows = window.srWindow.Bottom - window.srWindow.Top + 1;
    ASSERT_GE(window.srWindow.Right - window.srWindow.Left + 1, 80);

    const ScreenModel model = modelOfDemoRun(rows);
    BbsTree tree("console");
    makeDemo(tree);
    ASSERT_EQ(runInThisConsole(tree), 0);
    const auto console = readConsole(out);

    // The frame's bottom edge: the run's last line end may have scrolled the
    // console up a row, so the rows are matched from the bottom.
    int bottom = -1;
    for (int y = static_cast<int>(console.size()) - 1; y >= 0 && bottom < 0; --y)
        if (console[y][0].Char.UnicodeChar == glyphOf(200) &&
            console[y][78].Char.UnicodeChar == glyphOf(188))
            bottom = y;
    ASSERT_GE(bottom, 0) << "no frame on the console";
    const int frameBottomRow = [&] {
        for (int row = model.rows; row >= 1; --row)
            if (cellAt(model, row, 1)->ch == 200) return row;
        return 0;
    }();
    ASSERT_GT(frameBottomRow, 0);

    // Each row as its characters and, per cell, background and foreground in
    // hex (the foreground of a blank as "."); the first row that differs ends
    // the test.
    int compared = 0;
    for (int row = 1; row <= frameBottomRow; ++row) {
        const int y = bottom - (frameBottomRow - row);
        if (y < 0) continue;  // scrolled out of the buffer
        std::wstring wantText, gotText;
        std::string wantColours, gotColours;
        for (int column = 1; column <= 79; ++column) {
            const Cell* want = cellAt(model, row, column);
            const CHAR_INFO& got = console[y][column - 1];
            const bool blank = want->ch == ' ';
            wantText += glyphOf(want->ch);
            gotText += got.Char.UnicodeChar;
            wantColours += kHex[want->bg & 0x0F];
            wantColours += blank ? '.' : kHex[want->fg & 0x0F];
            gotColours += kHex[(got.Attributes >> 4) & 0x0F];
            gotColours += blank ? '.' : kHex[got.Attributes & 0x0F];
        }
        ASSERT_TRUE(wantText == gotText)
            << "row " << row << " shows other characters:\n  " << rowText(model, row);
        ASSERT_EQ(gotColours, wantColours) << "row " << row << ": " << rowText(model, row);
        // Column 80, which the frame never writes, keeps the console's own colours.
        EXPECT_EQ(console[y][79].Attributes & 0xFF, window.wAttributes & 0xFF) << "row " << row;
        ++compared;
    }
    // The last line end scrolls the window, never the frame out of the console.
    EXPECT_EQ(compared, frameBottomRow);
}

}  // namespace
}  // namespace kestral::console
