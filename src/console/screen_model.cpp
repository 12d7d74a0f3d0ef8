/*
 * Stores the screen as one row-by-row vector of cells, addressed from row 1 and column 1. Reads
 * and writes of single cells go through cellAt, whose nullptr at the edges is what ends the loops
 * in putText and rowText.
 */
#include "console/screen_model.h"

#include <algorithm>

namespace kestral::console {

void resizeModel(ScreenModel& screen, int rows) {
    if (rows < 0) rows = 0;
    // The width is fixed, so a row keeps its offset when the vector grows or shrinks at the end.
    screen.cells.resize(static_cast<std::size_t>(rows) * kScreenColumns);
    screen.rows = rows;
}

Cell* cellAt(ScreenModel& screen, int row, int column) {
    if (row < 1 || row > screen.rows || column < 1 || column > kScreenColumns) return nullptr;
    // Row 2, column 1 is index 80.
    return &screen.cells[static_cast<std::size_t>(row - 1) * kScreenColumns +
                         static_cast<std::size_t>(column - 1)];
}

const Cell* cellAt(const ScreenModel& screen, int row, int column) {
    return cellAt(const_cast<ScreenModel&>(screen), row, column);
}

int putText(ScreenModel& screen, int row, int column, std::string_view text, int fg, int bg) {
    // Ten characters at column 75 fill six cells, but five on the last row. A start left of column
    // 1 writes nothing.
    const int lastColumn = row == screen.rows ? kScreenColumns - 1 : kScreenColumns;
    int written = 0;
    for (char ch : text) {
        Cell* cell = cellAt(screen, row, column + written);
        if (cell == nullptr || column + written > lastColumn) break;
        *cell = Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(fg),
                     static_cast<std::uint8_t>(bg)};
        ++written;
    }
    screen.cursorRow = row;
    screen.cursorColumn = column + static_cast<int>(text.size());
    return written;
}

void fillModel(ScreenModel& screen, int fg, int bg) {
    std::fill(screen.cells.begin(), screen.cells.end(),
              Cell{' ', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)});
}

std::string rowText(const ScreenModel& screen, int row, int first, int last) {
    std::string text;
    for (int column = first; column <= last; ++column) {
        const Cell* cell = cellAt(screen, row, column);
        if (cell == nullptr) break;
        text += static_cast<char>(cell->ch);
    }
    return text;
}

}  // namespace kestral::console
