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

#include <gtest/gtest.h>

#include "console/console_state.h"
#include "console/screen_model.h"
#include "shared/text.h"
#include "support/host_process.h"

namespace kestral::testsupport {

inline constexpr int kMonochrome = 0;
inline constexpr int kColour = 0x80;
inline constexpr int kHercules = 0x40;

class ConsoleCapture {
public:
    explicit ConsoleCapture(console::ConsoleState& console, int rows = 25, int flags = kMonochrome)
        : console_(console) {
        out_.open();
        errors_.open();
        console.out = out_.stream;
        console.errorOut = errors_.stream;
        console.mode = console::DisplayMode::Plain;
        console.videoSource = console::VideoSource::Fixed;
        console.fixedRows = rows;
        console.fixedFlags = flags;
    }
    ~ConsoleCapture() {
        console_.out = nullptr;
        console_.errorOut = nullptr;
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
    // A stream into a file of the test's own in its temporary folder (the
    // same on every host: tmpfile() wants the root of the drive on Windows),
    // removed at the end.
    struct Memory {
        std::FILE* stream = nullptr;
        std::string path;
        void open() {
            static int captures = 0;
            path = ::testing::TempDir() + "kestral-capture-" + std::to_string(processId()) + "-" +
                   std::to_string(++captures) + ".txt";
            stream = std::fopen(path.c_str(), "w+b");
        }
        // Everything written so far; the stream goes on at its end.
        std::string text() {
            std::string bytes;
            if (stream == nullptr) return bytes;
            std::fflush(stream);
            std::rewind(stream);
            char chunk[4096];
            std::size_t got = 0;
            while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) bytes.append(chunk, got);
            std::fseek(stream, 0, SEEK_END);
            return bytes;
        }
        Memory() = default;
        Memory(const Memory&) = delete;
        Memory& operator=(const Memory&) = delete;
        ~Memory() {
            if (stream != nullptr) std::fclose(stream);
            if (!path.empty()) std::remove(path.c_str());
        }
    };
    static std::vector<std::string> splitText(const std::string& text) {
        std::vector<std::string> result;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

    console::ConsoleState& console_;
    Memory out_;
    Memory errors_;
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
