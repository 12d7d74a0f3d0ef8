#pragma once
// Runs the console against fixed display numbers and catches what plain mode
// prints, so tests can read both the screen model and the printed lines: the
// progress lines (standard output) and the error lines (standard error) apart.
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
        out_.open();
        errors_.open();
        ctx.console.out = out_.stream;
        ctx.console.errorOut = errors_.stream;
        ctx.console.mode = console::DisplayMode::Plain;
        ctx.console.videoSource = console::VideoSource::Fixed;
        ctx.console.fixedRows = rows;
        ctx.console.fixedFlags = flags;
    }
    ~ConsoleCapture() {
        ctx_.console.out = nullptr;
        ctx_.console.errorOut = nullptr;
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // What went to standard output.
    std::string printed() { return out_.text(); }
    std::vector<std::string> lines() { return splitText(printed()); }
    // What went to standard error.
    std::string printedErrors() { return errors_.text(); }
    std::vector<std::string> errorLines() { return splitText(printedErrors()); }

private:
    struct Memory {
        std::FILE* stream = nullptr;
        char* buffer = nullptr;
        std::size_t size = 0;
        void open() { stream = open_memstream(&buffer, &size); }
        std::string text() {
            std::fflush(stream);
            return std::string(buffer, size);
        }
        Memory() = default;
        Memory(const Memory&) = delete;
        Memory& operator=(const Memory&) = delete;
        ~Memory() {
            std::fclose(stream);
            std::free(buffer);
        }
    };
    static std::vector<std::string> splitText(const std::string& text) {
        std::vector<std::string> result;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

    RunContext& ctx_;
    Memory out_;
    Memory errors_;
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
