#include "console/run_end.h"

#include <string>

#include "console/screen.h"
#include "console/screen_model.h"
#include "console/terminal_output.h"
#include "console/warnings.h"
#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "shared/text.h"

namespace kestral::console {

namespace {

// A number as the error rows print it: a blank in front of a number that is
// not negative.
std::string numberText(int n) {
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

std::string_view hardwareMessage(ErrorNumber errorNumber) {
    switch (errorNumber) {
        case ErrorNumber::PermissionDenied:
            return "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";
        case ErrorNumber::DiskNotReady:
            return "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER";
        case ErrorNumber::DiskMediaError:
            return "FAULTY FLOPPY DISK - PLEASE USE ANOTHER";
        default:
            return "";
    }
}

}  // namespace

ExitStatus showFatalConfiguration(ConsoleState& console, std::string_view message) {
    beginErrorEnd(console);
    clearRows(console, 6, 23);
    setColours(console, 15, 0);
    showStatus(console, 12, trimBlanks(message));
    endRun(console);
    return ExitStatus::FatalConfiguration;
}

ExitStatus errorScreen(ConsoleState& console, ErrorNumber errorNumber, std::string_view message,
                       platform::ECode ecode) {
    beginErrorEnd(console);
    clearRows(console, 20, 23);
    console.screen.cursorRow = 20;
    console.screen.cursorColumn = 1;
    playTone(console, 660, 2);
    playTone(console, 550, 2);
    if (!message.empty()) showStatus(console, 20, message);
    if (numberOf(errorNumber) >= numberOf(ErrorNumber::PermissionDenied))
        return dosErrorScreen(console, errorNumber);
    if (errorNumber != ErrorNumber::None)
        showStatus(console, 21, " ++ TRACEBACK:" + numberText(numberOf(errorNumber)));
    if (ecode != platform::ECode::Success) return ecodeError(console, ecode);
    clearRows(console, 22, 23);
    // The request and the notice speak to the person at the screen only: in
    // plain mode there is no wait, and nobody to write anything down.
    showRequest(console, 22, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
    showRequest(console, 23, " Program will terminate in 5 seconds - or strike any key ");
    pause(console, 5);
    endRun(console);
    return ExitStatus::ErrorReport;
}

ExitStatus dosErrorScreen(ConsoleState& console, ErrorNumber errorNumber) {
    clearRows(console, 22, 23);
    const std::string_view message = hardwareMessage(errorNumber);
    showStatus(console, 22, message);
    // A failure that has no hardware message of its own (a missing output
    // folder, a folder where a file should be) would otherwise end the run
    // without a word: show its number as the traceback line.
    if (message.empty()) {
        showStatus(console, 21, " ++ TRACEBACK:" + numberText(numberOf(errorNumber)));
    } else {
        setColoursDirect(console, 7, 0);
        showRequest(console, 23, "Program will terminate in 15 seconds - or strike any key");
        pause(console, 15);
    }
    endRun(console);
    return ExitStatus::ErrorReport;
}

ExitStatus ecodeError(ConsoleState& console, platform::ECode ecode) {
    beginErrorEnd(console);
    clearRows(console, 21, 23);
    showStatus(console, 22, "ECode error:" + numberText(numberOf(ecode)) + ", Element:" + " 0");
    endRun(console);
    return ExitStatus::FileErrorReport;
}

void endRun(ConsoleState& console) {
    const int rows = displayRows(console);
    if (console.screen.rows < rows) resizeModel(console.screen, rows);
    console.screen.scrollBottom = 0;
    console.screen.cursorRow = rows;
    console.screen.cursorColumn = 79;
    setColoursDirect(console, 7, 0);
    // The line end scrolls the terminal up one row so that the prompt comes on a
    // fresh line under the frame; the model keeps the screen as it was drawn.
    if (console.mode == DisplayMode::Terminal) {
        renderScrollArea(console, 1, rows);
        renderCursor(console, rows, 79);
        // The frame's top row scrolls off the window, never out of the
        // console: the whole frame stays there above the prompt.
        platform::keepRowScrolledOff();
        renderLineEnd(console);
    }
    platform::setInterruptRestore(platform::InterruptRestore::Nothing);
    platform::restoreTerminal();
    writeHeldWarnings(console);
}

ExitStatus reportStop(ConsoleState& console, const RunStop& stop, platform::ECode ecode) {
    switch (stop.kind) {
        case StopKind::FatalConfiguration:
            return showFatalConfiguration(console, stop.message);
        case StopKind::ErrorReport:
            return errorScreen(console, stop.errorNumber, stop.message, ecode);
        case StopKind::FileErrorReport:
            return ecodeError(console, ecode);
    }
    return errorScreen(console, stop.errorNumber, stop.message, ecode);
}

}  // namespace kestral::console
