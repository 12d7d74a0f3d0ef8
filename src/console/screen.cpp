/*
 * Keeps a model of the 80-column screen in ConsoleState and shows changes to it on a terminal or
 * as plain lines. Texts go through writeAt, which updates the model and then the terminal; status
 * and positioned texts go on to printPlain, which acts in plain mode only. Writes use the colours
 * of the last setColours or setColoursDirect call, so colours are set before the text.
 * startConsole picks terminal or plain mode, which also decides how the display is asked for its
 * size, and drawFrame takes the titles as they stand when it is called.
 */
#include "console/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "console/colour_rules.h"
#include "console/screen_model.h"
#include "console/terminal_output.h"
#include "console/whole_line.h"
#include "platform/clock.h"
#include "platform/interrupts.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "shared/text.h"

namespace kestral::console {

namespace {

constexpr std::uint8_t kTopLeft = 201;
constexpr std::uint8_t kTopRight = 187;
constexpr std::uint8_t kBottomLeft = 200;
constexpr std::uint8_t kBottomRight = 188;
constexpr std::uint8_t kHorizontal = 205;
constexpr std::uint8_t kVertical = 186;
constexpr std::uint8_t kSeparatorLeft = 204;
constexpr std::uint8_t kSeparatorRight = 185;
constexpr int kFrameRight = 79;     // the frame's last column; column 80 is never written
constexpr int kInteriorRight = 78;  // the last column inside the frame
constexpr std::size_t kStatusWidth = 76;

// Plain mode draws on no display: its model is the 25-row screen the rows are
// chosen for, whatever terminal the lines land on, so that the same run prints
// the same lines everywhere (a 12-row terminal would otherwise put every
// "Writing: " line on one row and hide a repeated name).
platform::VideoInfo askVideo(const ConsoleState& console) {
    if (console.videoSource == VideoSource::Fixed) {
        return platform::VideoInfo{console.fixedRows, console.fixedFlags};
    }
    if (console.mode == DisplayMode::Plain) return platform::VideoInfo{kScreenRows, 0};
    return platform::detectVideo();
}

// The model covers at least `rows` rows (a display that grew during the run).
void coverRows(ConsoleState& console, int rows) {
    if (rows > console.screen.rows) resizeModel(console.screen, rows);
}

void ensureModel(ConsoleState& console) {
    if (console.screen.rows == 0) coverRows(console, frameRows(askVideo(console).rows, 0));
}

// Writes text into the model in the current colours, and on the terminal.
void writeAt(ConsoleState& console, int row, int column, std::string_view text) {
    ensureModel(console);
    const int written =
        putText(console.screen, row, column, text, console.foreground, console.background);
    if (console.mode == DisplayMode::Terminal && written > 0) {
        renderCells(console, row, column, column + written - 1);
    }
}

std::string frameRule(std::uint8_t left, std::uint8_t right) {
    std::string rule;
    rule += static_cast<char>(left);
    rule.append(77, static_cast<char>(kHorizontal));
    rule += static_cast<char>(right);
    return rule;
}

// The reference holds only until the next call, which may grow the vector and move its lines. A
// row below 0 shares slot 0.
PlainLine& plainLineOf(ConsoleState& console, int row) {
    const std::size_t index = static_cast<std::size_t>(std::max(row, 0));
    if (console.plainLines.size() <= index) console.plainLines.resize(index + 1);
    return console.plainLines[index];
}

// Plain mode: a message is printed when shown. Redrawing the text already
// shown at the same place in other colours (the done colours) prints nothing;
// the same text shown again in the same colours is a new message.
void printPlain(ConsoleState& console, int row, int column, std::string_view text) {
    if (console.mode != DisplayMode::Plain) return;
    PlainLine& last = plainLineOf(console, row);
    const bool sameText = last.column == column && last.text == text;
    // The requested colours are compared because adjusted ones can coincide: on a monochrome
    // display both 15 and 11 become 15.
    const bool sameColours =
        last.requestedFg == console.requestedFg && last.requestedBg == console.requestedBg;
    // Recorded even when nothing is printed: the same text shown in 15, then in 11, then in 11
    // again prints, stays quiet, and prints as a new message.
    last.requestedFg = console.requestedFg;
    last.requestedBg = console.requestedBg;
    if (sameText && !sameColours) return;
    last.column = column;
    last.text = std::string(text);
    const std::string_view shown = trimBlanks(text);
    if (shown.empty()) return;
    std::FILE* out = console.plainStream == PlainStream::Errors
                         ? (console.errorOut != nullptr ? console.errorOut : stderr)
                         : (console.out != nullptr ? console.out : stdout);
    writeWholeLine(out, {}, shown);
}

// A status text as shown: cut to 76 characters, centred on column 40.
struct Centred {
    std::string_view text;
    int column;
};
Centred centred(std::string_view text) {
    const std::string_view shown = text.substr(0, std::min(text.size(), kStatusWidth));
    // A text of 76 characters starts at column 2 and ends at 77, inside the frame; one of 5 starts
    // at 38.
    return {shown, 40 - static_cast<int>(shown.size() / 2)};
}

// pause only asks whether this number has changed, so its wrap from 999 to 0 does no harm.
int tenthsOfDay() {
    return static_cast<int>(std::lround(platform::timeOfDay() * 10.0) % 1000);
}

}  // namespace

void startConsole(ConsoleState& console) {
    platform::installInterruptHandlers();
    console.mode = openTerminal(console) ? DisplayMode::Terminal : DisplayMode::Plain;
    const platform::VideoInfo video = askVideo(console);
    // The flags are passed as 0 so that a Hercules adapter does not cut the model to 24 rows;
    // setColours applies that rule to screenRows, the height of the frame.
    resizeModel(console.screen, frameRows(video.rows, 0));
    if (console.mode == DisplayMode::Terminal) {
        console.glyphs = platform::terminalTakesCodePage437() ? GlyphSet::CodePage437
                         : terminalSpeaksUtf8()               ? GlyphSet::Unicode
                                                              : GlyphSet::AsciiLookAlike;
        platform::setInterruptRestore(platform::InterruptRestore::WholeScreen);
        platform::prepareKeyboard();
    }
}

int displayRows(const ConsoleState& console) {
    return frameRows(askVideo(console).rows, 0);
}

// Asks for the display's size again on each call, so that a change during the run is taken up
// here; coverRows lets the model grow with it but never shrink.
void setColours(ConsoleState& console, int fg, int bg) {
    const platform::VideoInfo video = askVideo(console);
    console.videoFlags = video.flags;
    console.screenRows = frameRows(video.rows, video.flags);
    if (console.screen.rows == 0) resizeModel(console.screen, frameRows(video.rows, 0));
    coverRows(console, console.screenRows);
    const ColourPair pair = adjustColours(video.flags, fg, bg);
    console.foreground = pair.fg;
    console.background = pair.bg;
    console.requestedFg = fg;
    console.requestedBg = bg;
}

// Skips the adjustment, which on a colour display would turn grey 7 on black 0 into 11 on 1.
void setColoursDirect(ConsoleState& console, int fg, int bg) {
    console.foreground = fg;
    console.background = bg;
    console.requestedFg = fg;
    console.requestedBg = bg;
}

void drawFrame(ConsoleState& console) {
    setColours(console, 7, 0);
    const int rows = console.screenRows;
    ScreenModel& screen = console.screen;
    screen.scrollBottom = rows;
    fillModel(screen, console.foreground, console.background);
    // Forgotten so that the titles print again when the frame is redrawn.
    console.plainLines.clear();
    if (console.mode == DisplayMode::Terminal) {
        renderScrollArea(console, 1, rows);
        renderClear(console);
    }
    writeAt(console, 1, 1, frameRule(kTopLeft, kTopRight));
    writeAt(console, rows, 1, frameRule(kBottomLeft, kBottomRight));
    const std::string bar(1, static_cast<char>(kVertical));
    for (int row = 2; row <= rows - 1; ++row) {
        writeAt(console, row, 1, bar);
        writeAt(console, row, kFrameRight, bar);
    }
    // The separator follows the last title row that holds a title.
    int separatorRow = 0;
    if (!console.title1.empty()) {
        showStatus(console, 2, console.title1);
        separatorRow = 3;
    }
    if (!console.title2.empty()) {
        showStatus(console, 3, console.title2);
        separatorRow = 4;
    }
    // Titles keep their rows: with the second empty and the third set, row 3 stays blank and the
    // separator goes on row 5.
    if (!console.title3.empty()) {
        showStatus(console, 4, console.title3);
        separatorRow = 5;
    }
    if (separatorRow != 0) {
        // Drawn after the side bars, whose pieces at columns 1 and 79 of this row it replaces.
        writeAt(console, separatorRow, 1, frameRule(kSeparatorLeft, kSeparatorRight));
    }
}

// Writes the cells of the text alone, so a longer text shown earlier on the row stays visible at
// both ends unless clearRows came between.
void showStatus(ConsoleState& console, int row, std::string_view text) {
    const Centred shown = centred(text);
    writeAt(console, row, shown.column, shown.text);
    printPlain(console, row, shown.column, shown.text);
}

void showRequest(ConsoleState& console, int row, std::string_view text) {
    const Centred shown = centred(text);
    writeAt(console, row, shown.column, shown.text);
    plainLineOf(console, row) = PlainLine{};  // the row no longer shows what was printed
}

void showAt(ConsoleState& console, int row, int column, std::string_view text) {
    // From column 10 there is room for 69 characters, and from 79 on for none; the plain line is
    // not cut.
    const std::size_t room = static_cast<std::size_t>(std::max(kInteriorRight - column + 1, 0));
    writeAt(console, row, column, text.substr(0, std::min(text.size(), room)));
    printPlain(console, row, column, text);
}

void beginErrorEnd(ConsoleState& console) {
    console.plainStream = PlainStream::Errors;
}

void clearRows(ConsoleState& console, int top, int bottom) {
    // Until setColours has run the row count is 0, and the limit below would leave nothing to
    // clear.
    if (console.screenRows == 0) {
        console.screenRows = askVideo(console).rows;
        coverRows(console, console.screenRows);
    }
    bottom = std::min(bottom, console.screenRows);
    // Covers columns 2 to 78, so the side bars stay; the blanks take the current background.
    const std::string blanks(77, ' ');
    for (int row = std::max(top, 1); row <= bottom; ++row) {
        writeAt(console, row, 2, blanks);
        plainLineOf(console, row) = PlainLine{};
    }
}

void showPhase(ConsoleState& console, PhaseStage stage, int row, std::string_view text) {
    // When the text stays the same, the two stages differ in colour alone, which is what keeps
    // printPlain from printing it twice.
    setColours(console, stage == PhaseStage::Active ? 15 : 11, 0);
    showStatus(console, row, text);
}

void showPhaseAt(ConsoleState& console, PhaseStage stage, int row, int column,
                 std::string_view text) {
    setColours(console, stage == PhaseStage::Active ? 15 : 11, 0);
    showAt(console, row, column, text);
}

void pause(ConsoleState& console, double seconds) {
    if (console.mode != DisplayMode::Terminal) return;
    // Counts tenths of a second: 5 seconds are 50 steps, and less than 0.05 rounds to none.
    long steps = std::lround(seconds * 10.0);
    if (steps < 1) return;
    do {
        const int start = tenthsOfDay();
        while (tenthsOfDay() == start) platform::sleepMilliseconds(5);
        --steps;
        // Looked at after each tenth, so a key ends the wait early but not at once.
        if (platform::keyWaiting()) steps = 0;
    } while (steps > 0);
}

void playTone(ConsoleState& console, int frequency, int ticks) {
    (void)frequency;  // a terminal has one bell, whatever the pitch
    if (console.mode != DisplayMode::Terminal) return;
    renderBell(console);
    // A tick is 1/18.2 of a second: 2 ticks wait 110 milliseconds.
    if (ticks > 0) platform::sleepMilliseconds(std::lround(ticks * 1000.0 / 18.2));
}

}  // namespace kestral::console
