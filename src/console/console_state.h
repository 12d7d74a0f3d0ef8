#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kestral::console {

// Where the screen goes: a terminal drawn through terminfo, plain lines, or
// nowhere (the configuration test, which prints a report of its own instead).
enum class DisplayMode { Plain, Terminal, Silent };

// How code page 437 bytes reach a terminal: as UTF-8, as ASCII stand-ins, or
// as they are (a console set to code page 437).
enum class GlyphSet { Unicode, AsciiLookAlike, CodePage437 };

// Where the row count and colour capability come from: the display itself, or
// fixed numbers (a display that cannot be asked, and the tests).
enum class VideoSource { Detect, Fixed };

// Where plain mode prints a message: the progress of a run goes to standard
// output, the lines of an error end to standard error, so that a cron job
// that throws standard output away mails the sysop only a failed run.
enum class PlainStream { Progress, Errors };

struct Cell {
    std::uint8_t ch = ' ';  // code page 437
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
};

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;  // the fewest rows the framed screen is drawn on
// The first row of the "Writing: " lines, below the frame's titles and the
// rows of the log passes.
inline constexpr int kFirstOutputRow = 13;

// The screen model every console operation writes; rows and columns count from 1.
struct ScreenModel {
    int rows = 0;
    std::vector<Cell> cells;  // rows x 80
    int cursorRow = 1;
    int cursorColumn = 1;
    int scrollBottom = 0;  // the scrolling text area is rows 1 to this; 0 = the whole screen
};

// What plain mode last printed on a row: a redraw of the same text at the same
// place in other colours (the done colours) prints nothing.
struct PlainLine {
    int column = 0;  // 0 = nothing recorded
    std::string text;
    int requestedFg = 0;
    int requestedBg = 0;
};

struct ConsoleState {
    DisplayMode mode = DisplayMode::Plain;
    GlyphSet glyphs = GlyphSet::AsciiLookAlike;
    ScreenModel screen;
    int screenRows = 0;  // ScreenRows
    int videoFlags = 0;  // VideoFlags
    int foreground = 7;  // current colours, as adjusted to the adapter
    int background = 0;
    int requestedFg = 7;  // the colours the caller asked for, before adjustment
    int requestedBg = 0;
    std::string title1, title2, title3;

    VideoSource videoSource = VideoSource::Detect;
    int fixedRows = 25;  // used when videoSource is Fixed
    int fixedFlags = 0;

    std::FILE* out = nullptr;       // where lines or terminal codes go; nullptr = stdout
    std::FILE* errorOut = nullptr;  // where plain error lines and warnings go; nullptr = stderr
    PlainStream plainStream = PlainStream::Progress;
    std::vector<PlainLine> plainLines;      // indexed by row
    std::vector<std::string> heldWarnings;  // a terminal's, until the screen is handed back
    int penFg = -1;                         // colours the terminal draws in now; -1 = unknown
    int penBg = -1;
};

}  // namespace kestral::console
