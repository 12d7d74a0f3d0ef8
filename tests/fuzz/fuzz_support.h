#pragma once
// What every fuzz target shares: a scratch BBS tree of the process's own
// (drive C, working directory C:\WC), files written into it from the input,
// and a run context whose console prints plain lines to /dev/null.
//
// A RunStop is how the program ends a run on bad input, so a target catches
// it; anything else (a crash, a sanitizer report, a hang, runaway memory) is
// a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "driver/run/run_context.h"
#include "platform/dos/drive_map.h"
#include "shared/run_stop.h"

namespace kestral::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The scratch tree: made once per process (in /dev/shm when there is one, so
// that writing an input per execution stays cheap), removed at exit.
inline const std::filesystem::path& scratchRoot() {
    // Never destroyed, so the removal at exit can still name it.
    static const std::filesystem::path* root = [] {
        std::filesystem::path base = "/dev/shm";
        if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path();
        std::filesystem::path made = base / ("kestral-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(made);
        std::filesystem::create_directories(made / "WC");
        ::setenv("KESTRAL_DRIVES", ("C=" + made.string()).c_str(), 1);
        ::setenv("WCHOME", "C:\\WC", 1);
        ::unsetenv("PATH");
        if (::chdir((made / "WC").c_str()) != 0) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchRoot(), ignored);
        });
        return new std::filesystem::path(made);
    }();
    return *root;
}

// Writes bytes to a file of the scratch tree ("WC/KESTRAL.CFG").
inline void writeScratch(std::string_view relative, std::string_view bytes) {
    std::filesystem::path p = scratchRoot() / std::filesystem::path(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::FILE* devNull() {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    return sink;
}

// A fresh run context on the scratch tree, its console in plain mode on a
// 25-row colour screen, printing to /dev/null.
inline void prepareContext(RunContext& ctx) {
    scratchRoot();
    ctx.host.drives = platform::driveMapFromEnvironment();
    ctx.console.mode = console::DisplayMode::Plain;
    ctx.console.videoSource = console::VideoSource::Fixed;
    ctx.console.fixedRows = 25;
    ctx.console.fixedFlags = 0x80;
    ctx.console.out = devNull();
    ctx.console.errorOut = devNull();
}

// Splits off the text before the first line feed (the rest follows it).
inline std::string_view takeLine(std::string_view& input) {
    const std::size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
    return line;
}

// A little-endian 16-bit number from the front of the input; 0 past its end.
inline unsigned takeWord(std::string_view& input) {
    unsigned value = 0;
    for (int i = 0; i < 2 && !input.empty(); ++i) {
        value |= static_cast<unsigned>(static_cast<unsigned char>(input.front())) << (8 * i);
        input.remove_prefix(1);
    }
    return value;
}

}  // namespace kestral::fuzz
