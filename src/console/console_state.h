#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kestral::console {

// Where the screen goes: a terminal drawn through terminfo, or plain lines.
enum class DisplayMode { Plain, Terminal };

struct Cell {
    std::uint8_t ch = ' ';  // code page 437
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
};

// The screen model every console operation writes; rows and columns count from 1.
struct ScreenModel {
    int rows = 0;
    std::vector<Cell> cells;  // rows x 80
    int cursorRow = 1;
    int cursorColumn = 1;
};

struct ConsoleState {
    DisplayMode mode = DisplayMode::Plain;
    ScreenModel screen;
    int screenRows = 0;  // ScreenRows
    int videoFlags = 0;  // VideoFlags
    int foreground = 7;
    int background = 0;
    std::string statusText;
    std::string title1, title2, title3;
    int separatorRow = 0;
};

}  // namespace kestral::console
