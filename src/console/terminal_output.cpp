#include "console/terminal_output.h"

#include <cstdio>
#include <string_view>

#include "console/colour_rules.h"
#include "console/cp437_glyphs.h"
#include "console/screen_model.h"
#include "platform/terminal.h"
#include "shared/cp437.h"

namespace kestral::console {

namespace {

using platform::TerminalString;
using platform::terminalString;

std::FILE* outputOf(const ConsoleState& console) {
    return console.out != nullptr ? console.out : stdout;
}

void emit(ConsoleState& console, const std::optional<std::string>& sequence) {
    if (!sequence) return;
    platform::writeTerminalString(outputOf(console), *sequence);
}

// The PC palette orders blue, green, cyan, red; ANSI orders red, green, yellow, blue.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void emitPen(ConsoleState& console, int fg, int bg) {
    if (fg == console.penFg && bg == console.penBg) return;
    emit(console, terminalString(TerminalString::PlainAttributes));
    const int colours = platform::terminalColours();
    const bool canColour = terminalString(TerminalString::Foreground).has_value() &&
                           terminalString(TerminalString::Background).has_value();
    if ((console.videoFlags & kColourFlag) != 0 && colours >= 8 && canColour) {
        const bool bright = fg >= 8;
        const int ansiFg = kAnsiOfPc[fg & 7];
        if (bright && colours >= 16) {
            emit(console, terminalString(TerminalString::Foreground, ansiFg + 8));
        } else {
            if (bright) emit(console, terminalString(TerminalString::Bold));
            emit(console, terminalString(TerminalString::Foreground, ansiFg));
        }
        emit(console, terminalString(TerminalString::Background, kAnsiOfPc[bg & 7]));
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
    } else {
        std::fputc(asciiLookAlike(ch), out);
    }
}

}  // namespace

bool terminalSpeaksUtf8() {
    return platform::localeSpeaksUtf8();
}

bool openTerminal(const ConsoleState& console) {
    if (console.out != nullptr && console.out != stdout) return false;
    if (!platform::isTerminal(platform::StandardStream::Output)) return false;
    if (!platform::loadTerminalDescription()) return false;
    if (!terminalString(TerminalString::CursorAddress, 0, 0)) return false;
    return platform::terminalColumns() >= kScreenColumns;
}

void renderCursor(ConsoleState& console, int row, int column) {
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

namespace {

// A sequence without its padding marks ("$<5>"), for writing raw.
std::string withoutPadding(std::string_view sequence) {
    std::string text;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (sequence[i] == '$' && i + 1 < sequence.size() && sequence[i + 1] == '<') {
            while (i < sequence.size() && sequence[i] != '>') ++i;
            if (i == sequence.size()) break;
            continue;
        }
        text += sequence[i];
    }
    return text;
}

}  // namespace

std::string interruptRestoreText(int rows) {
    std::string text;
    if (const auto csr = terminalString(TerminalString::ScrollRegion, 0, rows - 1))
        text += withoutPadding(*csr);
    if (const auto sgr0 = terminalString(TerminalString::PlainAttributes))
        text += withoutPadding(*sgr0);
    if (const auto cup = terminalString(TerminalString::CursorAddress, rows - 1, 0))
        text += withoutPadding(*cup);
    text += "\r\n";
    return text;
}

}  // namespace kestral::console
