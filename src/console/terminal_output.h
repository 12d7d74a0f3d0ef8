#pragma once
// Drawing the screen model on a terminal through terminfo. Used only in
// Terminal mode; the screen model stays the record of what is shown.
#include <string>

#include "console/console_state.h"

namespace kestral::console {

// True when stdout is a terminal of at least 80 columns whose terminfo entry
// has cursor addressing.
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

// What puts a terminal of `rows` rows back in order when the run is cut short:
// the whole screen scrolls again, plain attributes, a fresh line at the bottom.
std::string interruptRestoreText(int rows);

}  // namespace kestral::console
