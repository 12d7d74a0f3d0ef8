#pragma once
// Drawing the screen model on a terminal through terminfo. Used only in
// Terminal mode; the screen model stays the record of what is shown.
#include <string>

#include "console/console_state.h"

namespace kestral::console {

// True when the framed screen can be drawn: standard output a terminal of at
// least 80 columns and 25 rows whose description has cursor addressing, and
// standard input that same terminal, with the program in its foreground.
// Anything else gets plain lines.
bool openTerminal(const ConsoleState& console);

// True when the locale's codeset is UTF-8 (the program itself keeps the C locale).
bool terminalSpeaksUtf8();

// Draws the model's cells of row `row`, columns first to last.
void renderCells(ConsoleState& console, int row, int first, int last);

// Clears the whole terminal in the current colours.
void renderClear(ConsoleState& console);

// Restricts scrolling to rows top to bottom (1-based, inclusive).
void renderScrollArea(ConsoleState& console, int top, int bottom);

void renderCursor(ConsoleState& console, int row, int column);

// A line end in the current colours, then the terminal's own plain attributes.
void renderLineEnd(ConsoleState& console);

void renderBell(ConsoleState& console);

}  // namespace kestral::console
