// The display on Windows: the console through the classic Console API. The
// console draws with the same few control sequences a terminal takes
// (cursor address, colours, clear); they are carried out by the console's own
// calls (console_calls_win32.cpp), never sent to the console as text. The
// characters between them are code page 437 bytes, for which the console's
// output code page is set to 437 for the run and put back at its end.
#include "platform/win32/terminal_win32.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dos/host_environment.h"
#include "platform/terminal.h"
#include "platform/win32/console_calls_win32.h"

namespace kestral::platform {

namespace {

constexpr UINT kCodePage437 = 437;
constexpr WORD kPlainAttribute = 0x07;

// The console as it was before the run; read by the Ctrl-C handler's thread.
std::atomic<bool> gConsolePrepared{false};
std::atomic<UINT> gSavedCodePage{0};
std::atomic<WORD> gSavedAttribute{kPlainAttribute};

}  // namespace

namespace detail {

void restoreConsoleOutput() {
    if (!gConsolePrepared.exchange(false)) return;
    SetConsoleTextAttribute(consoleOutput(), gSavedAttribute.load());
    SetConsoleOutputCP(gSavedCodePage.load());
}

}  // namespace detail

VideoInfo detectVideo() {
    VideoInfo info;
    CONSOLE_SCREEN_BUFFER_INFO console{};
    if (!detail::consoleWindow(console)) return info;
    info.rows = console.srWindow.Bottom - console.srWindow.Top + 1;
    if (colourWishOfEnvironment() == ColourWish::Colours) info.flags |= kColourDisplay;
    return info;
}

// The console needs no description; loading it readies the console for the
// run's drawing: its code page and colours are kept, and it takes code page
// 437 until restoreTerminal.
bool loadTerminalDescription() {
    if (!detail::isConsole(detail::consoleOutput())) return false;
    if (gConsolePrepared) return true;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (detail::consoleWindow(info)) gSavedAttribute = info.wAttributes;
    detail::useConsoleAttribute(gSavedAttribute.load());
    gSavedCodePage = GetConsoleOutputCP();
    gConsolePrepared = true;
    SetConsoleOutputCP(kCodePage437);
    return true;
}

std::optional<std::string> terminalString(TerminalString which, int first, int second) {
    if (!gConsolePrepared) return std::nullopt;
    switch (which) {
        case TerminalString::CursorAddress:
            return "\x1b[" + std::to_string(first + 1) + ";" + std::to_string(second + 1) + "H";
        case TerminalString::ScrollRegion:
            return std::nullopt;  // the console scrolls as a whole
        case TerminalString::ClearScreen:
            // In the console's own colours, as a terminal without
            // background-colour erase clears (see terminalClearsInBackground).
            return std::string("\x1b[0m\x1b[2J");
        case TerminalString::PlainAttributes:
            return std::string("\x1b[0m");
        case TerminalString::Foreground:
            return "\x1b[38;5;" + std::to_string(first) + "m";
        case TerminalString::Background:
            return "\x1b[48;5;" + std::to_string(first) + "m";
        case TerminalString::Bold:
            return std::string("\x1b[1m");
        case TerminalString::Reverse:
            return std::string("\x1b[7m");
        case TerminalString::Bell:
            return std::string("\a");
    }
    return std::nullopt;
}

int terminalColours() {
    return gConsolePrepared ? 16 : 0;
}

void keepRowScrolledOff() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!gConsolePrepared || !detail::consoleWindow(info)) return;
    if (info.srWindow.Bottom + 1 < info.dwSize.Y) return;
    SetConsoleScreenBufferSize(detail::consoleOutput(),
                               COORD{info.dwSize.X, static_cast<SHORT>(info.dwSize.Y + 1)});
}

int terminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!detail::consoleWindow(info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

// The clear leaves the console's own colours, so that column 80, which the
// frame never writes, stays as the console had it; the frame paints its cells.
bool terminalClearsInBackground() {
    return false;
}

void writeTerminalString(std::FILE* out, std::string_view sequence) {
    // What was written through the C runtime goes first, in its place.
    std::fflush(out);
    if (out == stdout && gConsolePrepared) {
        detail::carryOutOnConsole(sequence, detail::ConsoleText::CodePage437);
    } else {
        std::fwrite(sequence.data(), 1, sequence.size(), out);
    }
}

bool localeSpeaksUtf8() {
    return false;
}

bool terminalTakesCodePage437() {
    return gConsolePrepared;
}

}  // namespace kestral::platform
