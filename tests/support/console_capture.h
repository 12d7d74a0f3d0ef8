#pragma once
// Runs the console against fixed display numbers and catches what plain mode
// prints, so tests can read both the screen model and the printed lines.
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "shared/run_context.h"
#include "shared/text.h"

namespace kestral::testing {

inline constexpr int kMonochrome = 0;
inline constexpr int kColour = 0x80;
inline constexpr int kHercules = 0x40;

class ConsoleCapture {
public:
    explicit ConsoleCapture(RunContext& ctx, int rows = 25, int flags = kMonochrome) : ctx_(ctx) {
        stream_ = open_memstream(&buffer_, &size_);
        ctx.console.out = stream_;
        ctx.console.mode = console::DisplayMode::Plain;
        ctx.console.videoSource = console::VideoSource::Fixed;
        ctx.console.fixedRows = rows;
        ctx.console.fixedFlags = flags;
    }
    ~ConsoleCapture() {
        ctx_.console.out = nullptr;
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
    RunContext& ctx_;
    std::FILE* stream_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
};

// Row `row` of the screen model without its frame and outer blanks.
inline std::string shownOn(const RunContext& ctx, int row) {
    return std::string(trimBlanks(console::rowText(ctx.console.screen, row, 2, 78)));
}

struct CellColours {
    int fg;
    int bg;
    bool operator==(const CellColours&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CellColours& colours) {
    return out << colours.fg << " on " << colours.bg;
}

inline CellColours coloursAt(const RunContext& ctx, int row, int column) {
    const console::Cell* cell = console::cellAt(ctx.console.screen, row, column);
    return cell == nullptr ? CellColours{-1, -1} : CellColours{cell->fg, cell->bg};
}

}  // namespace kestral::testing
