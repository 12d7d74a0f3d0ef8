#include "console/run_end.h"

#include <string>

#include "console/screen.h"
#include "console/screen_model.h"
#include "console/terminal_output.h"
#include "platform/host.h"
#include "platform/interrupts.h"
#include "platform/terminal.h"
#include "shared/text.h"

namespace kestral::console {

namespace {

// A number as the error rows print it: a blank in front of a number that is
// not negative.
std::string numberText(int n) {
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

// The files the run may still hold open. Output files are closed (and their
// temporary files removed) as the stop unwinds, before any report is shown.
// Closing leaves ECode as the failure left it: the report still reads it.
void closeOpenFiles(RunContext& ctx) {
    if (ctx.confdesc.handle == 0) return;
    const int ecode = ctx.host.ecode;
    platform::closeFile(ctx.host, ctx.confdesc.handle);  // sets the handle to 0
    ctx.confdesc.opened = false;
    ctx.host.ecode = ecode;
}

std::string_view hardwareMessage(int errorNumber) {
    switch (errorNumber) {
        case 70:
            return "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY";
        case 71:
            return "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER";
        case 72:
            return "FAULTY FLOPPY DISK - PLEASE USE ANOTHER";
        default:
            return "";
    }
}

}  // namespace

ExitStatus showFatalConfiguration(RunContext& ctx, std::string_view message) {
    clearRows(ctx, 6, 23);
    setColours(ctx, 15, 0);
    showStatus(ctx, 12, trimBlanks(message));
    endRun(ctx);
    return ExitStatus::FatalConfiguration;
}

ExitStatus errorScreen(RunContext& ctx, int errorNumber, std::string_view message) {
    clearRows(ctx, 20, 23);
    ctx.console.screen.cursorRow = 20;
    ctx.console.screen.cursorColumn = 1;
    playTone(ctx, 660, 2);
    playTone(ctx, 550, 2);
    if (!message.empty()) showStatus(ctx, 20, message);
    if (errorNumber >= 70) return dosErrorScreen(ctx, errorNumber);
    closeOpenFiles(ctx);
    if (errorNumber != 0) showStatus(ctx, 21, " ++ TRACEBACK:" + numberText(errorNumber));
    if (ctx.host.ecode != 0) return ecodeError(ctx);
    clearRows(ctx, 22, 23);
    showStatus(ctx, 22, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
    showStatus(ctx, 23, " Program will terminate in 5 seconds - or strike any key ");
    pause(ctx, 5);
    endRun(ctx);
    return ExitStatus::ErrorReport;
}

ExitStatus dosErrorScreen(RunContext& ctx, int errorNumber) {
    clearRows(ctx, 22, 23);
    const std::string_view message = hardwareMessage(errorNumber);
    showStatus(ctx, 22, message);
    // A failure that has no hardware message of its own (a missing output
    // folder, a folder where a file should be) would otherwise end the run
    // without a word: show its number as the traceback line.
    if (message.empty()) {
        showStatus(ctx, 21, " ++ TRACEBACK:" + numberText(errorNumber));
    } else {
        setColoursDirect(ctx, 7, 0);
        closeOpenFiles(ctx);
        showStatus(ctx, 23, "Program will terminate in 15 seconds - or strike any key");
        pause(ctx, 15);
    }
    endRun(ctx);
    return ExitStatus::ErrorReport;
}

ExitStatus ecodeError(RunContext& ctx) {
    clearRows(ctx, 21, 23);
    showStatus(ctx, 22, "ECode error:" + numberText(ctx.host.ecode) + ", Element:" + " 0");
    endRun(ctx);
    return ExitStatus::FileErrorReport;
}

void endRun(RunContext& ctx) {
    ConsoleState& console = ctx.console;
    closeOpenFiles(ctx);
    const int rows = displayRows(ctx);
    if (console.screen.rows < rows) resizeModel(console.screen, rows);
    console.screen.scrollBottom = 0;
    console.screen.cursorRow = rows;
    console.screen.cursorColumn = 79;
    setColoursDirect(ctx, 7, 0);
    // The line end scrolls the terminal up one row so that the prompt comes on a
    // fresh line under the frame; the model keeps the screen as it was drawn.
    if (console.mode == DisplayMode::Terminal) {
        renderScrollArea(console, 1, rows);
        renderCursor(console, rows, 79);
        renderLineEnd(console);
    }
    platform::setInterruptRestoreText({});
    platform::restoreTerminal();
}

ExitStatus reportStop(RunContext& ctx, const RunStop& stop) {
    switch (stop.kind) {
        case StopKind::FatalConfiguration:
            return showFatalConfiguration(ctx, stop.message);
        case StopKind::ErrorReport:
            return errorScreen(ctx, stop.errorNumber, stop.message);
        case StopKind::FileErrorReport:
            return ecodeError(ctx);
    }
    return errorScreen(ctx, stop.errorNumber, stop.message);
}

}  // namespace kestral::console
