// The console's own calls on Windows: cursor, colours and clearing through
// SetConsoleCursorPosition, SetConsoleTextAttribute with the PC attribute
// byte and FillConsoleOutput*, and a text of the few control sequences a
// terminal takes carried out with them, never sent to the console as text.
#include "platform/win32/console_calls_win32.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace kestral::platform::detail {

namespace {

constexpr WORD kPlainAttribute = 0x07;

// The PC attribute the console draws in now; the Ctrl-C handler's thread
// draws with it too.
std::atomic<WORD> gAttribute{kPlainAttribute};
// The console's own attribute, from before the run: what plain attributes
// and a cleared window are, as a terminal's own colours are.
std::atomic<WORD> gOwnAttribute{kPlainAttribute};

HANDLE outputHandleOf() {
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

bool isConsoleOf(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetConsoleMode(handle, &mode) != 0;
}

bool windowOf(CONSOLE_SCREEN_BUFFER_INFO& info) {
    return GetConsoleScreenBufferInfo(outputHandleOf(), &info) != 0;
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
    SetConsoleTextAttribute(outputHandleOf(), attribute);
}

// How the characters between the sequences are written.

void writeUtf8(const char* data, std::size_t size) {
    if (size == 0) return;
    const int length = static_cast<int>(std::min<std::size_t>(size, 1 << 20));
    const int units = MultiByteToWideChar(CP_UTF8, 0, data, length, nullptr, 0);
    if (units <= 0) return;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, data, length, wide.data(), units);
    DWORD written = 0;
    WriteConsoleW(outputHandleOf(), wide.data(), static_cast<DWORD>(wide.size()), &written,
                  nullptr);
}

void writeBytes(const char* data, std::size_t size) {
    DWORD written = 0;
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 4096));
        if (WriteConsoleA(outputHandleOf(), data, piece, &written, nullptr) == 0 || written == 0)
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
    SetConsoleCursorPosition(outputHandleOf(), at);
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
        FillConsoleOutputCharacterA(outputHandleOf(), ' ', width, from, &done);
        FillConsoleOutputAttribute(outputHandleOf(), gAttribute, width, from, &done);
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
            attribute = gOwnAttribute;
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
void carryOut(std::string_view text, ConsoleText bytes) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\x1b') {
            const std::size_t next = text.find('\x1b', i);
            const std::size_t end = next == std::string_view::npos ? text.size() : next;
            if (bytes == ConsoleText::Utf8) {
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

HANDLE consoleOutput() {
    return outputHandleOf();
}

bool isConsole(HANDLE handle) {
    return isConsoleOf(handle);
}

bool consoleWindow(CONSOLE_SCREEN_BUFFER_INFO& info) {
    return windowOf(info);
}

void useConsoleAttribute(WORD attribute) {
    gAttribute = attribute;
    gOwnAttribute = attribute;
}

void carryOutOnConsole(std::string_view text, ConsoleText bytes) {
    carryOut(text, bytes);
}

}  // namespace kestral::platform::detail
