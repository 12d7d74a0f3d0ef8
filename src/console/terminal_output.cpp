#include "console/terminal_output.h"

#include <cstdio>
#include <string_view>

#include "console/colour_rules.h"
#include "console/cp437_glyphs.h"
#include "console/screen_model.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"
#include "shared/cp437.h"
#include "shared/pc_colours.h"

namespace kestral::console {

namespace {

using platform::TerminalString;
using platform::terminalString;

std::FILE* outputOf(const ConsoleState& console) {
    return console.out != nullptr ? console.out : stdout;
}

// A capability the terminal lacks arrives as an empty optional and is skipped, so callers needn't
// test for it.
void emit(ConsoleState& console, const std::optional<std::string>& sequence) {
    if (!sequence) return;
    platform::writeTerminalString(outputOf(console), *sequence);
}

void emitPen(ConsoleState& console, int fg, int bg) {
    if (fg == console.penFg && bg == console.penBg) return;
    // Bold and reverse are switched off by going back to plain attributes, which also drops the
    // colours; hence both colours are sent again after it.
    emit(console, terminalString(TerminalString::PlainAttributes));
    const int colours = platform::terminalColours();
    const bool canColour = terminalString(TerminalString::Foreground).has_value() &&
                           terminalString(TerminalString::Background).has_value();
    if ((console.videoFlags & kColourFlag) != 0 && colours >= 8 && canColour) {
        const bool bright = fg >= 8;
        const int ansiFg = ansiOfPc(fg);
        // With 16 colours a bright foreground is the number eight above its base colour; with 8 it
        // is the base colour in bold. Foreground 15 therefore takes either path, depending on the
        // terminal.
        if (bright && colours >= 16) {
            emit(console, terminalString(TerminalString::Foreground, ansiFg + 8));
        } else {
            if (bright) emit(console, terminalString(TerminalString::Bold));
            emit(console, terminalString(TerminalString::Foreground, ansiFg));
        }
        emit(console, terminalString(TerminalString::Background, ansiOfPc(bg)));
    } else {
        // Monochrome: bright is bold, a light background is reverse video.
        if (fg >= 8) emit(console, terminalString(TerminalString::Bold));
        if (bg >= 7) emit(console, terminalString(TerminalString::Reverse));
    }
    console.penFg = fg;
    console.penBg = bg;
}

void emitGlyph(ConsoleState& console, std::uint8_t ch) {
    std::FILE* out = outputOf(console);
    if (console.glyphs == GlyphSet::Unicode) {
        const std::string_view glyph = cp437Utf8(ch);
        std::fwrite(glyph.data(), 1, glyph.size(), out);
    } else if (console.glyphs == GlyphSet::CodePage437) {
        std::fputc(ch, out);
    } else {
        std::fputc(asciiLookAlike(ch), out);
    }
}

}  // namespace

bool terminalSpeaksUtf8() {
    return platform::localeSpeaksUtf8();
}

bool openTerminal(const ConsoleState& console) {
    // Output sent to a stream other than stdout is never drawn on, even if stdout itself is a
    // terminal.
    if (console.out != nullptr && console.out != stdout) return false;
    if (!platform::isTerminal(platform::StandardStream::Output)) return false;
    // The error screens wait for a key: without the keyboard at the screen
    // nobody could cut the wait short, and keys typed meanwhile would reach
    // the shell.
    if (!platform::keyboardOnDisplay()) return false;
    if (!platform::loadTerminalDescription()) return false;
    // Without cursor addressing renderCursor would send nothing, and cells would land wherever the
    // cursor stood.
    if (!terminalString(TerminalString::CursorAddress, 0, 0)) return false;
    // The frame, its status rows and the error rows 20 to 23 need the whole
    // 80 x 25 screen; a smaller one would lose them.
    return platform::terminalColumns() >= kScreenColumns &&
           platform::detectVideo().rows >= kScreenRows;
}

void renderCursor(ConsoleState& console, int row, int column) {
    // The model counts from 1, terminfo's cursor address from 0.
    emit(console, terminalString(TerminalString::CursorAddress, row - 1, column - 1));
}

void renderCells(ConsoleState& console, int row, int first, int last) {
    if (first > last) return;
    renderCursor(console, row, first);
    for (int column = first; column <= last; ++column) {
        const Cell* cell = cellAt(console.screen, row, column);
        if (cell == nullptr) break;
        emitPen(console, cell->fg, cell->bg);
        emitGlyph(console, cell->ch);
    }
    std::fflush(outputOf(console));
}

void renderClear(ConsoleState& console) {
    emitPen(console, console.foreground, console.background);
    emit(console, terminalString(TerminalString::ClearScreen));
    // A host's clear may set the colours too (a console that clears in its
    // own): the next cell sets them again.
    console.penFg = -1;
    console.penBg = -1;
    // Without background-colour erase the cleared screen keeps the terminal's
    // own background: paint it.
    if (!platform::terminalClearsInBackground()) {
        for (int row = 1; row <= console.screen.rows; ++row) {
            renderCells(console, row, 1, kScreenColumns - 1);
        }
    }
    std::fflush(outputOf(console));
}

void renderScrollArea(ConsoleState& console, int top, int bottom) {
    emit(console, terminalString(TerminalString::ScrollRegion, top - 1, bottom - 1));
}

void renderLineEnd(ConsoleState& console) {
    emitPen(console, console.foreground, console.background);
    std::fputs("\r\n", outputOf(console));
    emit(console, terminalString(TerminalString::PlainAttributes));
    // Plain attributes have replaced the pen's colours. No cell colour equals -1, so the next
    // emitPen sends its attributes even for the colours used before.
    console.penFg = -1;
    console.penBg = -1;
    std::fflush(outputOf(console));
}

void renderBell(ConsoleState& console) {
    if (const auto bell = terminalString(TerminalString::Bell)) {
        emit(console, bell);
    } else {
        std::fputc('\a', outputOf(console));
    }
    std::fflush(outputOf(console));
}

}  // namespace kestral::console
