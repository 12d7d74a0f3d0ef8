#pragma once
// The screen model: rows x 80 cells that every console operation writes, so
// that what the user sees can be read back (and tested) without a terminal.
#include <string>
#include <string_view>

#include "console/console_state.h"

namespace kestral::console {

// Gives the model `rows` rows; existing rows keep their cells.
void resizeModel(ScreenModel& screen, int rows);

// The cell at (row, column), or nullptr outside the model.
Cell* cellAt(ScreenModel& screen, int row, int column);
const Cell* cellAt(const ScreenModel& screen, int row, int column);

// Writes text from (row, column) in the given colours, stopping at the right
// edge (column 79 on the last row, so a terminal never scrolls by itself).
// Returns the number of cells written; the cursor ends after the last one.
int putText(ScreenModel& screen, int row, int column, std::string_view text, int fg, int bg);

// Fills the whole model with blanks in the given colours.
void fillModel(ScreenModel& screen, int fg, int bg);

// The characters of row `row`, columns first to last (code page 437 bytes).
std::string rowText(const ScreenModel& screen, int row, int first = 1, int last = kScreenColumns);

}  // namespace kestral::console
