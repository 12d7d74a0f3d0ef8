// The display on Windows: the console through the classic Console API. The
// console draws with the same few control sequences a terminal takes
// (cursor address, colours, clear); they are carried out here by
// SetConsoleCursorPosition, SetConsoleTextAttribute with the PC attribute
// byte and FillConsoleOutput*, never sent to the console as text. The
// characters between them are code page 437 bytes, for which the console's
// output code page is set to 437 for the run and put back at its end.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/host_win32.h"
#include "platform/terminal.h"

namespace kestral::platform {

namespace {

constexpr UINT kCodePage437 = 437;
constexpr WORD kPlainAttribute = 0x07;

// The console as it was before the run; read by the Ctrl-C handler's thread.
std::atomic<bool> gConsolePrepared{false};
std::atomic<UINT> gSavedCodePage{0};
std::atomic<WORD> gSavedAttribute{kPlainAttribute};

// The PC attribute the console draws in now.
std::atomic<WORD> gAttribute{kPlainAttribute};

HANDLE outputHandle() {
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetConsoleMode(handle, &mode) != 0;
}

bool windowOf(CONSOLE_SCREEN_BUFFER_INFO& info) {
    return GetConsoleScreenBufferInfo(outputHandle(), &info) != 0;
}

bool noColourAsked() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && value[0] != '\0';
}

// The PC palette orders blue, green, cyan, red; ANSI orders red, green,
// yellow, blue: the same exchange both ways.
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

WORD pcColourOfAnsi(int ansi) {
    if (ansi < 0 || ansi > 15) return 0;
    return static_cast<WORD>(kPcOfAnsi[ansi & 7] | (ansi >= 8 ? 8 : 0));
}

void setAttribute(WORD attribute) {
    gAttribute = attribute;
    SetConsoleTextAttribute(outputHandle(), attribute);
}

// How the characters between the sequences are written.
enum class TextBytes { CodePage437, Utf8 };

void writeUtf8(const char* data, std::size_t size) {
    if (size == 0) return;
    const int length = static_cast<int>(std::min<std::size_t>(size, 1 << 20));
    const int units = MultiByteToWideChar(CP_UTF8, 0, data, length, nullptr, 0);
    if (units <= 0) return;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, data, length, wide.data(), units);
    DWORD written = 0;
    WriteConsoleW(outputHandle(), wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

void writeBytes(const char* data, std::size_t size) {
    DWORD written = 0;
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 4096));
        if (WriteConsoleA(outputHandle(), data, piece, &written, nullptr) == 0 || written == 0)
            return;
        data += written;
        size -= written;
    }
}

void moveCursor(int row, int column) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!windowOf(info)) return;
    COORD at{static_cast<SHORT>(info.srWindow.Left + column - 1),
             static_cast<SHORT>(info.srWindow.Top + row - 1)};
    SetConsoleCursorPosition(outputHandle(), at);
}

// The visible window filled with blanks in the current attribute; the cursor
// goes to its top left corner.
void clearWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!windowOf(info)) return;
    const DWORD width = static_cast<DWORD>(info.srWindow.Right - info.srWindow.Left + 1);
    for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y) {
        const COORD from{info.srWindow.Left, y};
        DWORD done = 0;
        FillConsoleOutputCharacterA(outputHandle(), ' ', width, from, &done);
        FillConsoleOutputAttribute(outputHandle(), gAttribute, width, from, &done);
    }
    moveCursor(1, 1);
}

// Select graphic rendition: 0 plain, 1 bright, 7 reverse, 38;5;n and 48;5;n
// the foreground and background of ANSI colour n, 30 to 37 and 90 to 97 the
// foreground, 40 to 47 and 100 to 107 the background.
void applyRendition(const std::vector<int>& parameters) {
    WORD attribute = gAttribute;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const int p = parameters[i];
        if (p == 0) {
            attribute = kPlainAttribute;
        } else if (p == 1) {
            attribute |= FOREGROUND_INTENSITY;
        } else if (p == 7) {
            attribute = static_cast<WORD>(((attribute & 0x0F) << 4) | ((attribute & 0xF0) >> 4));
        } else if ((p == 38 || p == 48) && i + 2 < parameters.size() && parameters[i + 1] == 5) {
            const WORD colour = pcColourOfAnsi(parameters[i + 2]);
            attribute = p == 38 ? static_cast<WORD>((attribute & 0xF0) | colour)
                                : static_cast<WORD>((attribute & 0x0F) | (colour << 4));
            i += 2;
        } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
            const WORD colour = pcColourOfAnsi(p >= 90 ? p - 90 + 8 : p - 30);
            attribute = static_cast<WORD>((attribute & 0xF0) | colour);
        } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
            const WORD colour = pcColourOfAnsi(p >= 100 ? p - 100 + 8 : p - 40);
            attribute = static_cast<WORD>((attribute & 0x0F) | (colour << 4));
        }
    }
    setAttribute(attribute);
}

// Carries out a text of control sequences and characters on the console.
void carryOut(std::string_view text, TextBytes bytes) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\x1b') {
            const std::size_t next = text.find('\x1b', i);
            const std::size_t end = next == std::string_view::npos ? text.size() : next;
            if (bytes == TextBytes::Utf8) {
                writeUtf8(text.data() + i, end - i);
            } else {
                writeBytes(text.data() + i, end - i);
            }
            i = end;
            continue;
        }
        if (i + 1 >= text.size() || text[i + 1] != '[') {
            ++i;
            continue;
        }
        std::vector<int> parameters{0};
        std::size_t at = i + 2;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (c >= '0' && c <= '9') {
                parameters.back() = parameters.back() * 10 + (c - '0');
            } else if (c == ';') {
                parameters.push_back(0);
            } else {
                break;
            }
        }
        if (at >= text.size()) return;
        switch (text[at]) {
            case 'H':
                moveCursor(parameters[0], parameters.size() > 1 ? parameters[1] : 1);
                break;
            case 'J':
                clearWindow();
                break;
            case 'm':
                applyRendition(parameters);
                break;
            default:
                break;
        }
        i = at + 1;
    }
}

}  // namespace

namespace detail {

void restoreConsoleOutput() {
    if (!gConsolePrepared.exchange(false)) return;
    SetConsoleTextAttribute(outputHandle(), gSavedAttribute.load());
    SetConsoleOutputCP(gSavedCodePage.load());
}

void carryOutOnConsole(std::string_view text) {
    carryOut(text, TextBytes::CodePage437);
}

}  // namespace detail

bool isTerminal(StandardStream stream) {
    return isConsole(
        GetStdHandle(stream == StandardStream::Input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE));
}

VideoInfo detectVideo() {
    VideoInfo info;
    CONSOLE_SCREEN_BUFFER_INFO console{};
    if (!isConsole(outputHandle()) || !windowOf(console)) return info;
    info.rows = console.srWindow.Bottom - console.srWindow.Top + 1;
    if (!noColourAsked()) info.flags |= 0x80;
    return info;
}

// The console needs no description; loading it readies the console for the
// run's drawing: its code page and colours are kept, and it takes code page
// 437 until restoreTerminal.
bool loadTerminalDescription() {
    if (!isConsole(outputHandle())) return false;
    if (gConsolePrepared) return true;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (windowOf(info)) gSavedAttribute = info.wAttributes;
    gAttribute = gSavedAttribute.load();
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
            return std::string("\x1b[2J");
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

int terminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!isConsole(outputHandle()) || !windowOf(info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

bool terminalClearsInBackground() {
    return true;
}

void writeTerminalString(std::FILE* out, std::string_view sequence) {
    // What was written through the C runtime goes first, in its place.
    std::fflush(out);
    if (out == stdout && gConsolePrepared) {
        carryOut(sequence, TextBytes::CodePage437);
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

void passStandardStreamsAsBytes() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
}

bool writeStyledOutput(std::string_view text) {
    if (!isConsole(outputHandle())) {
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
               std::fflush(stdout) == 0;
    }
    std::fflush(stdout);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const WORD before = windowOf(info) ? info.wAttributes : kPlainAttribute;
    gAttribute = before;
    carryOut(text, TextBytes::Utf8);
    SetConsoleTextAttribute(outputHandle(), before);
    return true;
}

}  // namespace kestral::platform
