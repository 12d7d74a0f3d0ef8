#include "console/terminal_output.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/colour_rules.h"
#include "console/cp437_glyphs.h"
#include "console/screen_model.h"
#include "shared/cp437.h"

// terminfo's header defines many short macros; it comes last.
#include <term.h>

namespace kestral::console {

namespace {

std::FILE* gTarget = stdout;  // where tputs sends its characters

int putToTarget(int ch) {
    return std::fputc(ch, gTarget);
}

std::FILE* outputOf(const ConsoleState& console) {
    return console.out != nullptr ? console.out : stdout;
}

// A string capability, or nullptr when the terminal lacks it.
const char* capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
    return value;
}

void emit(ConsoleState& console, const char* sequence) {
    if (sequence == nullptr) return;
    gTarget = outputOf(console);
    tputs(sequence, 1, putToTarget);
}

// The PC palette orders blue, green, cyan, red; ANSI orders red, green, yellow, blue.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void emitPen(ConsoleState& console, int fg, int bg) {
    if (fg == console.penFg && bg == console.penBg) return;
    emit(console, capability("sgr0"));
    const int colours = tigetnum("colors");
    const char* setForeground = capability("setaf");
    const char* setBackground = capability("setab");
    if ((console.videoFlags & kColourFlag) != 0 && colours >= 8 && setForeground != nullptr &&
        setBackground != nullptr) {
        const bool bright = fg >= 8;
        const int ansiFg = kAnsiOfPc[fg & 7];
        if (bright && colours >= 16) {
            emit(console, tiparm(setForeground, ansiFg + 8));
        } else {
            if (bright) emit(console, capability("bold"));
            emit(console, tiparm(setForeground, ansiFg));
        }
        emit(console, tiparm(setBackground, kAnsiOfPc[bg & 7]));
    } else {
        // Monochrome: bright is bold, a light background is reverse video.
        if (fg >= 8) emit(console, capability("bold"));
        if (bg >= 7) emit(console, capability("rev"));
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
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char* codeset = nl_langinfo(CODESET);
        utf8 = codeset != nullptr &&
               (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

bool openTerminal(const ConsoleState& console) {
    if (console.out != nullptr && console.out != stdout) return false;
    if (isatty(STDOUT_FILENO) == 0) return false;
    if (cur_term == nullptr) {
        int error = 0;
        if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) return false;
    }
    if (capability("cup") == nullptr) return false;
    int width = 0;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) width = size.ws_col;
    if (width <= 0) width = tigetnum("cols");
    return width >= kScreenColumns;
}

void renderCursor(ConsoleState& console, int row, int column) {
    const char* cup = capability("cup");
    if (cup == nullptr) return;
    emit(console, tiparm(cup, row - 1, column - 1));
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
    emit(console, capability("clear"));
    // Without background-colour erase the cleared screen keeps the terminal's
    // own background: paint it.
    if (tigetflag("bce") <= 0) {
        for (int row = 1; row <= console.screen.rows; ++row) {
            renderCells(console, row, 1, kScreenColumns - 1);
        }
    }
    std::fflush(outputOf(console));
}

void renderScrollArea(ConsoleState& console, int top, int bottom) {
    const char* csr = capability("csr");
    if (csr == nullptr) return;
    emit(console, tiparm(csr, top - 1, bottom - 1));
}

void renderLineEnd(ConsoleState& console) {
    emitPen(console, console.foreground, console.background);
    std::fputs("\r\n", outputOf(console));
    emit(console, capability("sgr0"));
    console.penFg = -1;
    console.penBg = -1;
    std::fflush(outputOf(console));
}

void renderBell(ConsoleState& console) {
    const char* bellText = capability("bel");
    if (bellText != nullptr) {
        emit(console, bellText);
    } else {
        std::fputc('\a', outputOf(console));
    }
    std::fflush(outputOf(console));
}

namespace {

// A capability's text without its padding marks ("$<5>"), for writing raw.
std::string withoutPadding(const char* sequence) {
    std::string text;
    for (const char* p = sequence; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            while (*p != '\0' && *p != '>') ++p;
            if (*p == '\0') break;
            continue;
        }
        text += *p;
    }
    return text;
}

}  // namespace

std::string interruptRestoreText(int rows) {
    std::string text;
    if (const char* csr = capability("csr")) text += withoutPadding(tiparm(csr, 0, rows - 1));
    if (const char* sgr0 = capability("sgr0")) text += withoutPadding(sgr0);
    if (const char* cup = capability("cup")) text += withoutPadding(tiparm(cup, rows - 1, 0));
    text += "\r\n";
    return text;
}

}  // namespace kestral::console
