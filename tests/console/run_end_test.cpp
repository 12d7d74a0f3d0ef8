// The ends of a run: the fatal configuration message, the error report, the
// hardware-error screens, the file-error report; their rows and exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/run_end.h"
#include "console/screen.h"
#include "support/console_capture.h"

namespace kestral::console {
namespace {

using kestral::testsupport::CellColours;
using kestral::testsupport::coloursAt;
using kestral::testsupport::ConsoleCapture;
using kestral::testsupport::shownOn;
using Lines = std::vector<std::string>;

// Framed cases start from a drawn frame with "left over" in rows 20 to 23, so an empty expected
// row means the report blanked it. Bare cases start with neither.
enum class Screen { Framed, Bare };

// One report: screen, stop, errorMessage and ecode go in; the four rows, the status and the lines
// on standard error must come out. The cases fill it by position, so a field moved here has to
// move in the whole table too.
struct StopCase {
    const char* name;
    Screen screen;
    RunStop stop;
    std::string errorMessage;
    // Handed to reportStop beside the stop. A non-zero code turns an error report into a
    // file-error report, as 261 does for DeviceIoError, unless a hardware screen applies.
    int ecode;
    // The rows without their centring blanks; an empty string stands for a blank row.
    std::string row20, row21, row22, row23;
    ExitStatus status;
    Lines errorLines;  // what plain mode prints, all on standard error
};

const std::string kWriteDown = ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<";
// The two waits tell the reports apart: 5 seconds for an ordinary error report, 15 for a hardware
// screen.
const std::string kFiveSeconds = "Program will terminate in 5 seconds - or strike any key";
const std::string kFifteenSeconds = "Program will terminate in 15 seconds - or strike any key";

// Runs reportStop on a new console for every case. The screen model is filled even though the
// console prints plain lines, so one run covers both the framed rows and the plain text.
TEST(ErrorEnds, RowsAndExitStatusOfEachReport) {
    // Precedence shows in two cases: DiskMediaError with code 258 keeps its hardware screen and
    // exits with ErrorReport, while DeviceIoError with 261 exits with FileErrorReport. The latter
    // has its traceback blanked from row 21, though standard error still carries "++ TRACEBACK:
    // 57".
    const std::vector<StopCase> cases = {
        {"failure with context message",
         Screen::Framed,
         {StopKind::ErrorReport, ErrorNumber::FileNotFound, {}},
         "ERROR reading CONFDESC.DAT",
         0,
         "ERROR reading CONFDESC.DAT",
         "++ TRACEBACK: 53",
         kWriteDown,
         kFiveSeconds,
         ExitStatus::ErrorReport,
         {"ERROR reading CONFDESC.DAT", "++ TRACEBACK: 53"}},
        {"stop with a message of its own",
         Screen::Framed,
         {StopKind::ErrorReport, ErrorNumber::None, {}},
         "OBSOLETE GOMail version, not supported.",
         0,
         "OBSOLETE GOMail version, not supported.",
         "",
         kWriteDown,
         kFiveSeconds,
         ExitStatus::ErrorReport,
         {"OBSOLETE GOMail version, not supported."}},
        {"MAKEWILD.DAT found nowhere hands over to the file-error report",
         Screen::Bare,
         {StopKind::ErrorReport, ErrorNumber::None, {}},
         "Unable to locate MAKEWILD.DAT in the DOS path.",
         258,
         "Unable to locate MAKEWILD.DAT in the DOS path.",
         "",
         "ECode error: 258, Element: 0",
         "",
         ExitStatus::FileErrorReport,
         {"Unable to locate MAKEWILD.DAT in the DOS path.", "ECode error: 258, Element: 0"}},
        {"failure while ECode is set: traceback blanked, no wait",
         Screen::Framed,
         {StopKind::ErrorReport, ErrorNumber::DeviceIoError, {}},
         "",
         261,
         "",
         "",
         "ECode error: 261, Element: 0",
         "",
         ExitStatus::FileErrorReport,
         {"++ TRACEBACK: 57", "ECode error: 261, Element: 0"}},
        {"access refused: hardware screen",
         Screen::Framed,
         {StopKind::ErrorReport, ErrorNumber::PermissionDenied, {}},
         "",
         0,
         "",
         "",
         "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY",
         kFifteenSeconds,
         ExitStatus::ErrorReport,
         {"DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY"}},
        {"floppy door open, with a message",
         Screen::Framed,
         {StopKind::ErrorReport, ErrorNumber::DiskNotReady, {}},
         "ERROR writing bulletin",
         0,
         "ERROR writing bulletin",
         "",
         "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER",
         kFifteenSeconds,
         ExitStatus::ErrorReport,
         {"ERROR writing bulletin", "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER"}},
        {"hardware screen wins over a set ECode",
         Screen::Framed,
         {StopKind::ErrorReport, ErrorNumber::DiskMediaError, {}},
         "",
         258,
         "",
         "",
         "FAULTY FLOPPY DISK - PLEASE USE ANOTHER",
         kFifteenSeconds,
         ExitStatus::ErrorReport,
         {"FAULTY FLOPPY DISK - PLEASE USE ANOTHER"}},
        {"path not found: the traceback names it, no wait",
         Screen::Framed,
         {StopKind::ErrorReport, ErrorNumber::PathNotFound, {}},
         "",
         0,
         "",
         "++ TRACEBACK: 76",
         "",
         "",
         ExitStatus::ErrorReport,
         {"++ TRACEBACK: 76"}},
        {"file-error report leaves row 20 and ErrorMessage alone",
         Screen::Framed,
         {StopKind::FileErrorReport, ErrorNumber::None, {}},
         "ERROR reading CONFDESC.DAT",
         258,
         "left over",
         "",
         "ECode error: 258, Element: 0",
         "",
         ExitStatus::FileErrorReport,
         {"ECode error: 258, Element: 0"}},
        {"file-error report on the bare screen",
         Screen::Bare,
         {StopKind::FileErrorReport, ErrorNumber::None, {}},
         "",
         259,
         "",
         "",
         "ECode error: 259, Element: 0",
         "",
         ExitStatus::FileErrorReport,
         {"ECode error: 259, Element: 0"}},
        {"long message cut to 76",
         Screen::Framed,
         {StopKind::ErrorReport, ErrorNumber::None, {}},
         std::string(76, 'M') + "TAIL",
         0,
         std::string(76, 'M'),
         "",
         kWriteDown,
         kFiveSeconds,
         ExitStatus::ErrorReport,
         {std::string(76, 'M')}},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleState ctx;
        ConsoleCapture capture(ctx);
        if (c.screen == Screen::Framed) {
            drawFrame(ctx);
            // The file-error report must leave this text in row 20 and blank it in rows 21 and 23,
            // which is why that case expects "left over" in row20.
            for (int row = 20; row <= 23; ++row) showStatus(ctx, row, "left over");
            capture.lines();  // what the frame printed is not part of the report
        }
        const Lines progress = capture.lines();
        // The message a stop carries: the error report shows it above the traceback.
        RunStop stop = c.stop;
        if (!c.errorMessage.empty()) stop.message = c.errorMessage;
        EXPECT_EQ(reportStop(ctx, stop, platform::ECode{c.ecode}), c.status);
        EXPECT_EQ(shownOn(ctx, 20), c.row20);
        EXPECT_EQ(shownOn(ctx, 21), c.row21);
        EXPECT_EQ(shownOn(ctx, 22), c.row22);
        EXPECT_EQ(shownOn(ctx, 23), c.row23);
        // Nothing more on standard output; no request to write down or to
        // wait, since plain mode does not wait.
        EXPECT_EQ(capture.lines(), progress);
        // An exact match in content and order: the long message must come out cut to 76 characters
        // here too, without "TAIL".
        EXPECT_EQ(capture.errorLines(), c.errorLines);
    }
}

// Reads row 21 by columns, since shownOn drops the outer blanks and could not show the one asked
// for here.
TEST(ErrorEnds, TracebackRowHasOneBlankBeforeThePlusSigns) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx);
    drawFrame(ctx);
    (void)errorScreen(ctx, ErrorNumber::FileNotFound);
    const std::string text = " ++ TRACEBACK: 53";
    // The text has 17 characters, and centring starts it 17 / 2 = 8 columns left of 40: it fills
    // columns 32 to 48, with the blank in 32 and the first plus sign in 33.
    EXPECT_EQ(rowText(ctx.screen, 21, 40 - 8, 40 - 8 + 16), text);
    EXPECT_EQ(shownOn(ctx, 23), "Program will terminate in 5 seconds - or strike any key");
}

TEST(ErrorEnds, FifteenSecondNoticeIsGreyOnBlackSetDirectly) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx, 25, kestral::testsupport::kColour);
    drawFrame(ctx);
    // On a colour display 15 on 0 is turned into 14 on 1, the pair that row 22 then shows.
    setColours(ctx, 15, 0);
    (void)errorScreen(ctx, ErrorNumber::DiskNotReady);
    EXPECT_EQ(coloursAt(ctx, 22, 40), (CellColours{14, 1}));  // the colours last chosen
    // 7 on 0 arrives as it is, without the mapping that changed 15 on 0 above. Column 40 lies
    // inside the centred notice, so this is a cell of its text.
    EXPECT_EQ(coloursAt(ctx, 23, 40), (CellColours{7, 0}));
}

// The fatal message clears rows 6 to 23 and stands alone in row 12: the text put in rows 7 and 22
// must go, and that in row 24 must stay.
TEST(ErrorEnds, FatalConfigurationMessageOnRow12) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx, 25, kestral::testsupport::kMonochrome);
    drawFrame(ctx);
    // A colour other than the 15 expected below, so that the check on row 12 fails unless the
    // report picks its own.
    setColours(ctx, 11, 0);
    showStatus(ctx, 7, "Reading configuration file");
    showStatus(ctx, 22, "left over");
    showStatus(ctx, 24, "below the cleared rows");
    const std::size_t before = capture.lines().size();

    const ExitStatus status =
        reportStop(ctx,
                   RunStop{StopKind::FatalConfiguration, ErrorNumber::None,
                           "  Configuration file: KESTRAL.CFG not in path.  See documentation.  "},
                   platform::ECode::Success);
    EXPECT_EQ(status, ExitStatus::FatalConfiguration);
    for (int row = 6; row <= 23; ++row) {
        if (row != 12) {
            EXPECT_EQ(shownOn(ctx, row), "") << "row " << row;
        }
    }
    EXPECT_EQ(shownOn(ctx, 24), "below the cleared rows");
    // The stop carries this text with two blanks at either end; the expected row and the expected
    // error line have none.
    const std::string message = "Configuration file: KESTRAL.CFG not in path.  See documentation.";
    EXPECT_EQ(shownOn(ctx, 12), message);
    EXPECT_EQ(coloursAt(ctx, 12, 40), (CellColours{15, 0}));
    EXPECT_EQ(capture.lines().size(), before);
    EXPECT_EQ(capture.errorLines(), Lines{message});
}

TEST(ErrorEnds, UnexpectedFailuresKeepTheNumberOfTheirKind) {
    const struct {
        std::exception_ptr failure;
        int number;
    } cases[] = {
        {std::make_exception_ptr(std::bad_alloc()), 7},
        {std::make_exception_ptr(std::length_error("text")), 14},
        {std::make_exception_ptr(std::out_of_range("index")), 9},
        {std::make_exception_ptr(std::overflow_error("sum")), 6},
        {std::make_exception_ptr(std::runtime_error("other")), 5},
    };
    for (const auto& c : cases) {
        try {
            // Thrown again and caught by reference, the exception keeps its real type, on which
            // the number depends. An overflow_error is also a runtime_error, so 6 rather than 5
            // requires the narrower type to take precedence.
            std::rethrow_exception(c.failure);
        } catch (const std::exception& failure) {
            EXPECT_EQ(numberOf(errorNumberOfException(failure)), c.number) << failure.what();
        }
    }
}

TEST(EndRun, LeavesTheScreenAsDrawnWithTheCursorOnTheLastRow) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx, 25, kestral::testsupport::kColour);
    drawFrame(ctx);
    // Colours unlike the 7 on 0 expected at the end, so that endRun's own reset can be seen.
    setColoursDirect(ctx, 14, 1);
    showStatus(ctx, 15, "Output file is complete.");
    endRun(ctx);
    EXPECT_EQ(shownOn(ctx, 15), "Output file is complete.");
    // The cast is needed where char is signed: code 200, the frame's bottom left corner, would
    // otherwise compare as -56.
    EXPECT_EQ(static_cast<unsigned char>(rowText(ctx.screen, 25, 1, 1)[0]), 200);
    EXPECT_EQ(ctx.screen.scrollBottom, 0);  // the whole screen scrolls again
    EXPECT_EQ(ctx.screen.cursorRow, 25);
    EXPECT_EQ(ctx.screen.cursorColumn, 79);
    EXPECT_EQ(ctx.foreground, 7);
    EXPECT_EQ(ctx.background, 0);
    // A frame without a title adds no line to the plain output, and neither does endRun.
    EXPECT_EQ(capture.lines(), Lines{"Output file is complete."});
}

}  // namespace
}  // namespace kestral::console
