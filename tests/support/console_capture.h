#pragma once
// Runs the console against fixed display numbers and catches what plain mode
// prints, so tests can read both the screen model and the printed lines.
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console_state.h"
#include "console/screen_model.h"
#include "shared/text.h"

namespace kestral::testsupport {

inline constexpr int kMonochrome = 0;
inline constexpr int kColour = 0x80;
inline constexpr int kHercules = 0x40;

class ConsoleCapture {
public:
    explicit ConsoleCapture(console::ConsoleState& console, int rows = 25, int flags = kMonochrome)
        : console_(console) {
        stream_ = open_memstream(&buffer_, &size_);
        console.out = stream_;
        console.mode = console::DisplayMode::Plain;
        console.videoSource = console::VideoSource::Fixed;
        console.fixedRows = rows;
        console.fixedFlags = flags;
    }
    ~ConsoleCapture() {
        console_.out = nullptr;
        std::fclose(stream_);
        std::free(buffer_);
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::string printed() {
        std::fflush(stream_);
        return std::string(buffer_, size_);
    }
    std::vector<std::string> lines() {
        std::vector<std::string> result;
        std::istringstream in(printed());
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

private:
    console::ConsoleState& console_;
    std::FILE* stream_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
};

// Row `row` of the screen model without its frame and outer blanks.
inline std::string shownOn(const console::ConsoleState& console, int row) {
    return std::string(trimBlanks(console::rowText(console.screen, row, 2, 78)));
}

struct CellColours {
    int fg;
    int bg;
    bool operator==(const CellColours&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CellColours& colours) {
    return out << colours.fg << " on " << colours.bg;
}

inline CellColours coloursAt(const console::ConsoleState& console, int row, int column) {
    const console::Cell* cell = console::cellAt(console.screen, row, column);
    return cell == nullptr ? CellColours{-1, -1} : CellColours{cell->fg, cell->bg};
}

}  // namespace kestral::testsupport
