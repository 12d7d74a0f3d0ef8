// The standard streams on Windows: consoles by GetConsoleMode, bytes passed
// as they are (the C runtime's text mode would turn "\n" into "\r\n"), and
// styled text carried out through the console's own calls.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/standard_streams.h"
#include "platform/win32/console_calls_win32.h"

namespace kestral::platform {

bool isTerminal(StandardStream stream) {
    switch (stream) {
        case StandardStream::Input:
            return detail::isConsole(GetStdHandle(STD_INPUT_HANDLE));
        case StandardStream::Output:
            return detail::isConsole(GetStdHandle(STD_OUTPUT_HANDLE));
        case StandardStream::Error:
            break;
    }
    return detail::isConsole(GetStdHandle(STD_ERROR_HANDLE));
}

// A console's keys are typed at the console it shows: both streams are it.
bool keyboardOnDisplay() {
    return isTerminal(StandardStream::Input) && isTerminal(StandardStream::Output);
}

void passStandardStreamsAsBytes() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
}

bool writeStyledOutput(std::string_view text) {
    if (!isTerminal(StandardStream::Output)) {
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
               std::fflush(stdout) == 0;
    }
    std::fflush(stdout);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const WORD before = detail::consoleWindow(info) ? info.wAttributes : 0x07;
    detail::useConsoleAttribute(before);
    detail::carryOutOnConsole(text, detail::ConsoleText::Utf8);
    SetConsoleTextAttribute(detail::consoleOutput(), before);
    return true;
}

}  // namespace kestral::platform
