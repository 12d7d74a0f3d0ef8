#pragma once
// Runs the console against fixed display numbers and catches what plain mode
// prints, so tests can read both the screen model and the printed lines.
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
        // A file of the test's own in the temporary folder (tmpfile() wants the
        // root of the drive on Windows).
        static int captures = 0;
        path_ = ::testing::TempDir() + "kestral-capture-" + std::to_string(processId()) + "-" +
                std::to_string(++captures) + ".txt";
        stream_ = std::fopen(path_.c_str(), "w+b");
        console.out = stream_;
        console.mode = console::DisplayMode::Plain;
        console.videoSource = console::VideoSource::Fixed;
        console.fixedRows = rows;
        console.fixedFlags = flags;
    }
    ~ConsoleCapture() {
        console_.out = nullptr;
        if (stream_ != nullptr) std::fclose(stream_);
        std::remove(path_.c_str());
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // Everything printed so far; the stream goes on at its end.
    std::string printed() {
        std::string text;
        if (stream_ == nullptr) return text;
        std::fflush(stream_);
        std::rewind(stream_);
        char chunk[4096];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, stream_)) > 0) text.append(chunk, got);
        std::fseek(stream_, 0, SEEK_END);
        return text;
    }
    std::vector<std::string> lines() {
        std::vector<std::string> result;
        std::istringstream in(printed());
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

private:
    console::ConsoleState& console_;
    std::string path_;
    std::FILE* stream_ = nullptr;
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
