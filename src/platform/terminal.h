#pragma once
// The display: its size and colours, the terminal's own control sequences,
// the locale's codeset.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace kestral::platform {

// The video flag of a colour display, as DOS programs' VideoFlags hold it.
inline constexpr int kColourDisplay = 0x80;

struct VideoInfo {
    int rows = 25;
    int flags = 0;  // kColourDisplay on a colour display
};
// The rows of standard output's terminal and whether it shows colours
// (NO_COLOR set: it does not); 25 rows and no colour when it is no terminal.
VideoInfo detectVideo();

// Loads the description of standard output's terminal, once; false when it
// has none.
bool loadTerminalDescription();

// The control sequences the console draws with.
enum class TerminalString {
    CursorAddress,  // two parameters: row and column, from 0
    ScrollRegion,   // two parameters: top and bottom row, from 0
    ClearScreen,
    PlainAttributes,  // every attribute off
    Foreground,       // one parameter: the ANSI colour number
    Background,       // one parameter: the ANSI colour number
    Bold,
    Reverse,
    Bell,
};

// The sequence with its parameters filled in; nullopt when the terminal has
// none (or no description is loaded).
std::optional<std::string> terminalString(TerminalString which, int first = 0, int second = 0);

// How many colours the terminal shows; 0 or less for none or unknown.
int terminalColours();
// The terminal's width in columns; 0 when unknown.
int terminalColumns();
// Whether clearing fills with the current background colour.
bool terminalClearsInBackground();
// Makes sure that a line end on the screen's last row keeps the row that
// scrolls off above it, as a terminal's scrollback keeps it: a console whose
// buffer is no taller than its window gains a row below.
void keepRowScrolledOff();

// Writes a sequence, with the delays it asks for, to out.
void writeTerminalString(std::FILE* out, std::string_view sequence);

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) speaks UTF-8; the
// program itself keeps the C locale.
bool localeSpeaksUtf8();

// Whether the terminal shows code page 437 bytes as they are (the Windows
// console, set to code page 437 while the description is loaded).
bool terminalTakesCodePage437();

}  // namespace kestral::platform
