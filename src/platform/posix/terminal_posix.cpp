// The display on a POSIX host: the size by ioctl, the control sequences from
// terminfo, the codeset from the locale.
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/dos/host_environment.h"
#include "platform/terminal.h"

// terminfo's header defines many short macros; it comes last.
#include <term.h>

namespace kestral::platform {

namespace {

int gColourCount = -1;  // -1 = not asked yet

int terminalColourCount() {
    if (gColourCount >= 0) return gColourCount;
    // Stored before the description is loaded, so that a failed load also counts as an answer and
    // is not tried again.
    gColourCount = 0;
    if (!loadTerminalDescription()) return gColourCount;
    const int colours = tigetnum("colors");
    if (colours > 0) gColourCount = colours;
    return gColourCount;
}

const char* capabilityName(TerminalString which) {
    switch (which) {
        case TerminalString::CursorAddress:
            return "cup";
        case TerminalString::ScrollRegion:
            return "csr";
        case TerminalString::ClearScreen:
            return "clear";
        case TerminalString::PlainAttributes:
            return "sgr0";
        case TerminalString::Foreground:
            return "setaf";
        case TerminalString::Background:
            return "setab";
        case TerminalString::Bold:
            return "bold";
        case TerminalString::Reverse:
            return "rev";
        case TerminalString::Bell:
            return "bel";
    }
    return "";
}

int parameterCount(TerminalString which) {
    switch (which) {
        case TerminalString::CursorAddress:
        case TerminalString::ScrollRegion:
            return 2;
        case TerminalString::Foreground:
        case TerminalString::Background:
            return 1;
        default:
            return 0;
    }
}

// The callback of tputs receives only a character, so the stream has to reach it through this
// shared variable.
std::FILE* gTarget = stdout;  // where tputs sends its characters

int putToTarget(int ch) {
    return std::fputc(ch, gTarget);
}

}  // namespace

// For a terminal, asking for the colours also loads the terminal description, which the height
// fallback below and later terminalString calls need. Without a terminal the answer is 25 rows and
// no flags, and nothing is loaded.
VideoInfo detectVideo() {
    VideoInfo info;
    info.rows = 25;
    info.flags = 0;
    if (isatty(STDOUT_FILENO) == 0) return info;
    const int colours = terminalColourCount();
    winsize size{};
    // The window's present height comes first; a height of 0 means unknown, and then the
    // description's line count is used, or else the 25 set above.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) {
        info.rows = size.ws_row;
    } else if (cur_term != nullptr && tigetnum("lines") > 0) {
        info.rows = tigetnum("lines");
    }
    if (colours >= 8 && colourWishOfEnvironment() == ColourWish::Colours)
        info.flags |= kColourDisplay;
    return info;
}

bool loadTerminalDescription() {
    if (cur_term != nullptr) return true;
    int error = 0;
    // With a place for the error code, setupterm returns on failure instead of printing a message
    // and ending the process.
    return setupterm(nullptr, STDOUT_FILENO, &error) == 0;
}

// Gives nothing until a description is loaded. Rows and columns are passed counted from 0, and
// padding marks stay in the text, so it should go out through writeTerminalString or have them
// removed.
std::optional<std::string> terminalString(TerminalString which, int first, int second) {
    if (cur_term == nullptr) return std::nullopt;
    const char* value = tigetstr(capabilityName(which));
    // tigetstr has two failure values: null for an absent capability, -1 for a name that is not a
    // string capability.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
    const int parameters = parameterCount(which);
    if (parameters == 0) return std::string(value);
    const char* filled = parameters == 1 ? tiparm(value, first) : tiparm(value, first, second);
    if (filled == nullptr) return std::nullopt;
    // Copied at once, since the next tiparm call may reuse its buffer.
    return std::string(filled);
}

int terminalColours() {
    return cur_term == nullptr ? 0 : tigetnum("colors");
}

// A width of 0 tells the caller that neither the window nor the description gives one.
int terminalColumns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (cur_term == nullptr) return 0;
    const int width = tigetnum("cols");
    return width > 0 ? width : 0;
}

bool terminalClearsInBackground() {
    return cur_term != nullptr && tigetflag("bce") > 0;
}

// A terminal's scrollback keeps what scrolls off.
void keepRowScrolledOff() {}

void writeTerminalString(std::FILE* out, std::string_view sequence) {
    // tputs needs a terminating zero, which a string_view does not promise.
    const std::string text(sequence);
    gTarget = out;
    tputs(text.c_str(), 1, putToTarget);
}

bool localeSpeaksUtf8() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // A copy, because the setlocale calls below may overwrite the text behind the pointer. The
    // locale belongs to the whole process, so it is switched to the environment's only for the
    // question and then put back.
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

bool terminalTakesCodePage437() {
    return false;
}

}  // namespace kestral::platform
