// Plain mode (cron, a pipe): messages as lines on stdout, no codes, no waits.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/screen_model.h"
#include "support/console_capture.h"

namespace kestral::console {
namespace {

using kestral::testsupport::ConsoleCapture;
using Lines = std::vector<std::string>;

// A text is remembered per row together with its colours. The same text in new colours is the
// "done" redraw and prints nothing; the same text in the same colours is a new report and prints
// again. Of the eleven show calls below four are such redraws, which leaves seven lines, plus the
// title from drawFrame.
TEST(PlainMode, PrintsEachMessageOnceAndNotItsDoneRedraw) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx);
    ctx.title1 = " KESTRAL version 2.59, for Wildcat 4.x & 3.x BBS network mail ";
    drawFrame(ctx);

    setColours(ctx, 15, 0);
    showStatus(ctx, 7, "Reading configuration file");
    setColours(ctx, 11, 0);
    showStatus(ctx, 7, "Reading configuration file");  // the same text, done colours

    setColours(ctx, 15, 0);
    showStatus(ctx, 9, "Scanning log for transfer dates");
    clearRows(ctx, 10, 10);
    showStatus(ctx, 10, "C:\\LOGS\\TNET.LOG not found - skipping.");
    setColours(ctx, 11, 0);
    // Row 10 was written since row 9 was first shown, yet this still counts as a redraw: a message
    // on one row does not disturb what is remembered for another.
    showStatus(ctx, 9, "Scanning log for transfer dates");
    setColours(ctx, 15, 0);
    showStatus(ctx, 11, "Reading log for message traffic");
    // The missing log reported again by the second pass, in the same colours.
    showStatus(ctx, 10, "C:\\LOGS\\TNET.LOG not found - skipping.");
    setColours(ctx, 11, 0);
    showStatus(ctx, 11, "Reading log for message traffic");

    setColours(ctx, 15, 0);
    showAt(ctx, 13, 18, "Writing: C:\\WC\\DISP\\BULL5.BBS");
    setColours(ctx, 11, 0);
    showAt(ctx, 13, 18, "Writing: C:\\WC\\DISP\\BULL5.BBS");
    setColoursDirect(ctx, 14, 1);
    showStatus(ctx, 16, "Output file is complete.");

    EXPECT_EQ(capture.lines(), (Lines{
                                   "KESTRAL version 2.59, for Wildcat 4.x & 3.x BBS network mail",
                                   "Reading configuration file",
                                   "Scanning log for transfer dates",
                                   "C:\\LOGS\\TNET.LOG not found - skipping.",
                                   "Reading log for message traffic",
                                   "C:\\LOGS\\TNET.LOG not found - skipping.",
                                   "Writing: C:\\WC\\DISP\\BULL5.BBS",
                                   "Output file is complete.",
                               }));
    // The model still holds what a terminal would show.
    EXPECT_EQ(kestral::testsupport::shownOn(ctx, 13), "Writing: C:\\WC\\DISP\\BULL5.BBS");
}

// Without clearRows the second call, with the same text in other colours, would pass for a redraw
// and print nothing. After clearing, the row has no remembered text, so the line comes twice.
TEST(PlainMode, ClearingARowForgetsWhatWasPrintedThere) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx);
    setColours(ctx, 15, 0);
    showStatus(ctx, 10, "A.LOG not found - skipping.");
    clearRows(ctx, 10, 10);
    setColours(ctx, 11, 0);
    showStatus(ctx, 10, "A.LOG not found - skipping.");
    showStatus(ctx, 12, "   ");  // blanks only: nothing to print
    showStatus(ctx, 12, "");
    EXPECT_EQ(capture.lines(),
              (Lines{"A.LOG not found - skipping.", "A.LOG not found - skipping."}));
}

TEST(PlainMode, AWritingRowStopsInsideTheFrameButItsPlainLineIsWhole) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx);
    drawFrame(ctx);
    // The name has 3 + 64 + 4 = 71 characters, and "Writing: " adds 9 to make 80. Shown from
    // column 18 it would run to column 97, far past the side bar at 79.
    const std::string name = "C:\\" + std::string(64, 'N') + ".BBS";  // 71 characters
    ASSERT_EQ(name.size(), 71u);
    const std::string shown = "Writing: " + name;
    setColours(ctx, 15, 0);
    showAt(ctx, 13, 18, shown);
    // Columns 18 to 78 take its first 61 characters; the side bar and column 80 stay.
    EXPECT_EQ(rowText(ctx.screen, 13, 18, 78), shown.substr(0, 61));
    // The cast is needed because plain char may be signed, and code 186 would then compare as a
    // negative number.
    EXPECT_EQ(static_cast<unsigned char>(rowText(ctx.screen, 13, 79, 79)[0]), 186);
    EXPECT_EQ(rowText(ctx.screen, 13, 80, 80), " ");
    EXPECT_EQ(capture.lines().back(), shown);
}

TEST(PlainMode, ARequestToWaitOrPressAKeyIsDrawnButNeverPrinted) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx);
    drawFrame(ctx);
    // Counts what drawFrame may have printed, so that the comparison below looks only at later
    // lines.
    const std::size_t before = capture.lines().size();
    setColours(ctx, 11, 0);
    showStatus(ctx, 23, "Earlier text");
    showRequest(ctx, 23, "Program will terminate in 5 seconds - or strike any key");
    EXPECT_EQ(kestral::testsupport::shownOn(ctx, 23),
              "Program will terminate in 5 seconds - or strike any key");
    // The row no longer shows the earlier text: showing it again is a new line.
    setColours(ctx, 15, 0);
    // The colours differ from those of the first showing, so this would be dropped as a redraw if
    // row 23 still counted as showing "Earlier text". The request replaced that text although it
    // was not printed itself.
    showStatus(ctx, 23, "Earlier text");
    const Lines printed = capture.lines();
    EXPECT_EQ(Lines(printed.begin() + static_cast<long>(before), printed.end()),
              (Lines{"Earlier text", "Earlier text"}));
    EXPECT_EQ(capture.printedErrors(), "");
}

TEST(PlainMode, AnErrorEndPrintsOnStandardError) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx);
    showStatus(ctx, 7, "Reading configuration file");
    // Only what is shown after this call goes to standard error. Both streams are compared in
    // full, so a message sent to both would fail.
    beginErrorEnd(ctx);
    showStatus(ctx, 20, "ERROR reading CONFDESC.DAT");
    EXPECT_EQ(capture.lines(), Lines{"Reading configuration file"});
    EXPECT_EQ(capture.errorLines(), Lines{"ERROR reading CONFDESC.DAT"});
}

TEST(PlainMode, NoEscapeCodesAndNoWaiting) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx);
    drawFrame(ctx);
    const auto start = std::chrono::steady_clock::now();
    playTone(ctx, 660, 2);
    pause(ctx, 5);
    pause(ctx, 15);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // One limit covers the tone and both pauses together, and the steady clock keeps a change of
    // the system time from upsetting it.
    EXPECT_LT(elapsed, std::chrono::milliseconds(500));
    // Gives the searches below some output to look through. They rule out the escape character
    // that starts terminal codes, the bell, and 0xCD, the 205 of the horizontal border.
    showStatus(ctx, 7, "Reading configuration file");
    EXPECT_EQ(capture.printed().find('\x1b'), std::string::npos);
    EXPECT_EQ(capture.printed().find('\a'), std::string::npos);
    EXPECT_EQ(capture.printed().find('\xCD'), std::string::npos);  // no frame characters
}

TEST(PlainMode, StartConsoleChoosesPlainLinesWhenNotOnATerminal) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx);
    // Set to Terminal first, so that Plain afterwards can only be the choice of startConsole.
    ctx.mode = DisplayMode::Terminal;
    startConsole(ctx);
    EXPECT_EQ(ctx.mode, DisplayMode::Plain);
    EXPECT_EQ(ctx.screen.rows, 25);
}

}  // namespace
}  // namespace kestral::console
