#pragma once
// Small BBS trees made inside a test, and a way to run the built program on
// them. Header-only: include it from any test file. The example is
// BbsTreeExample.RunsAsWritten in tests/e2e/startup_test.cpp:
//
//   BbsTree tree("normal");                        // a fresh host folder for drive C
//   tree.write("WC/MAKEWILD.DAT", makewildBytes({}));
//   tree.write("WC/CONFDESC.DAT", confdescBytes({"Main", "Sysop"}));
//   tree.write("WC/KESTRAL.CFG", "BBSNAME=Test\r\n");
//   RunResult r = runProgram({.args = {}, .env = tree.environment(), .cwd = tree.path("WC")});
//   EXPECT_EQ(r.status, 0);
//   EXPECT_TRUE(r.hasLine("Output file is complete."));
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbsdata/makewild_layout.h"
#include "support/host_process.h"

namespace kestral::testsupport {

// A unique temporary folder for one test (pid, test name and a tag in its
// name, so tests running in parallel never share one); removed at the end.
// The night the tests' runs take place: the demo BBS's last transfers are of
// the hours before it.
inline constexpr const char* kFixedNight = "KESTRAL_TEST_NOW=2026-12-20T02:49:00+01:00";

struct BbsTree {
    std::filesystem::path root;

    explicit BbsTree(std::string_view tag = "tree") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "kestral-" + std::to_string(processId()) + "-";
        if (info) name += std::string(info->test_suite_name()) + "-" + info->name() + "-";
        name += std::string(tag);
        for (char& c : name)
            if (c == '/' || c == ' ') c = '_';
        root = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~BbsTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    BbsTree(const BbsTree&) = delete;
    BbsTree& operator=(const BbsTree&) = delete;

    // A host path inside the tree ("WC/MAKEWILD.DAT"); "" is the root.
    std::filesystem::path path(std::string_view relative = "") const {
        return relative.empty() ? root : root / std::filesystem::path(relative);
    }

    // Writes bytes exactly as given (no line-end conversion), making folders.
    void write(std::string_view relative, std::string_view bytes) const {
        auto p = path(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    void makeFolder(std::string_view relative) const {
        std::filesystem::create_directories(path(relative));
    }

    std::string read(std::string_view relative) const {
        std::ifstream in(path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // KESTRAL_DRIVES mapping drive C to this tree.
    std::string drives() const { return "C=" + root.string(); }

    // A minimal environment for the program: drive C is this tree, no PATH,
    // no WCHOME, no terminal, and the run's clock fixed on the demo's night,
    // so what a run says of its links never depends on the day the tests run.
    // Add "WCHOME=..." or "PATH=..." as a test needs.
    std::vector<std::string> environment() const {
        return {"KESTRAL_DRIVES=" + drives(), "TERM=dumb", "LANG=C", kFixedNight};
    }
};

// Lines joined with CR LF, each line ended, as a DOS editor saves them.
inline std::string dosLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

// ---- MAKEWILD.DAT ---------------------------------------------------------

inline void putWord(std::string& bytes, std::size_t offset, unsigned value) {
    if (bytes.size() < offset + 2) bytes.resize(offset + 2, '\0');
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A counted text: one length byte, then the characters.
inline void putCounted(std::string& bytes, std::size_t offset, std::string_view text) {
    if (bytes.size() < offset + 1 + text.size()) bytes.resize(offset + 1 + text.size(), '\0');
    bytes[offset] = static_cast<char>(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

struct MakewildSpec {
    int layout = 4;                    // 3 or 4: where the name and the limits are put
    std::string versionText = "4.10";  // the counted text at offset 0
    std::string bbsName = "Kestral Test BBS";
    unsigned maxConference = 100;
    unsigned maxFileAreas = 50;
    std::size_t size = 1280;  // bytes in the file (the package's file is longer)
};

inline std::string makewildBytes(const MakewildSpec& spec) {
    std::string bytes(std::max<std::size_t>(spec.size, bbsdata::kMakewildHeaderBytes), '\0');
    const bbsdata::MakewildLayout& at = bbsdata::makewildLayout(spec.layout);
    putCounted(bytes, 0, spec.versionText);
    putCounted(bytes, at.bbsName, spec.bbsName);
    putWord(bytes, at.maxFileAreas, spec.maxFileAreas);
    putWord(bytes, at.maxConference, spec.maxConference);
    bytes.resize(spec.size);
    return bytes;
}

// ---- CONFDESC.DAT ---------------------------------------------------------

// One record per conference, record n for conference n; each starts with the
// name as a counted text, the rest of the record is NUL. An empty name gives a
// length byte of 0. Version 3 uses 600-byte records, version 4
// INT((areas - 1) / 8) + 729.
inline std::string confdescBytes(const std::vector<std::string>& names,
                                 std::size_t recordSize = 600) {
    std::string bytes(names.size() * recordSize, '\0');
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string record(recordSize, '\0');
        putCounted(record, 0, names[i]);
        record.resize(recordSize);
        bytes.replace(i * recordSize, recordSize, record);
    }
    return bytes;
}

inline std::size_t confdescRecordSize(int packageVersion, int maxFileAreas) {
    if (packageVersion == 3) return 600;
    return static_cast<std::size_t>((maxFileAreas - 1) / 8 + 729);
}

// The text with every from replaced by to.
inline std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// ---- Running the built program --------------------------------------------

struct RunOptions {
    std::vector<std::string> args;  // after the program name
    std::vector<std::string> env;   // the whole environment ("NAME=value")
    std::filesystem::path cwd;      // working directory; empty = the test's own
    int timeoutSeconds = 30;
    // Limits the child takes before it runs the program (POSIX hosts): its
    // address space in bytes (ulimit -v), the processes and threads of its
    // account (ulimit -u). Unset: the test's own.
    std::optional<std::uint64_t> addressSpaceLimit{};
    std::optional<std::uint64_t> processLimit{};
};

struct RunResult {
    int status = -1;                      // exit status; 128 + signal when killed
    std::string out;                      // standard output, bytes as written
    std::string err;                      // standard error
    std::vector<std::string> lines;       // standard output split into lines, ends removed
    std::vector<std::string> errorLines;  // standard error split into lines, ends removed
    long peakRssKb = 0;                   // the program's peak resident memory, in kB

    // A progress line (standard output) equal to text.
    bool hasLine(std::string_view text) const { return lineIndex(text) >= 0; }
    // Position of the first progress line equal to text, or -1.
    int lineIndex(std::string_view text) const { return indexIn(lines, text); }
    // A line of an error end (standard error) equal to text.
    bool hasErrorLine(std::string_view text) const { return errorLineIndex(text) >= 0; }
    int errorLineIndex(std::string_view text) const { return indexIn(errorLines, text); }
    std::string transcript() const { return "stdout:\n" + out + "\nstderr:\n" + err; }

private:
    static int indexIn(const std::vector<std::string>& all, std::string_view text) {
        auto it = std::find(all.begin(), all.end(), text);
        return it == all.end() ? -1 : static_cast<int>(it - all.begin());
    }
};

inline std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Runs a program with standard input empty and standard output and error
// captured (so the program sees no terminal), waits for it and gives what it
// printed: a child process on POSIX, CreateProcess on Windows, in
// host_process_posix.cpp and its twin.
RunResult runExecutable(const std::string& executable, const RunOptions& options);

// Runs a program (cmake, cpack, dpkg, make-demo-data, kestral-view, an
// installed copy) with these arguments, this whole environment and working
// folder, given so many seconds before it is killed.
inline RunResult runTool(const std::string& program, std::vector<std::string> args,
                         std::vector<std::string> env = {}, const std::filesystem::path& cwd = {},
                         int timeoutSeconds = RunOptions{}.timeoutSeconds) {
    RunOptions options;
    options.args = std::move(args);
    options.env = std::move(env);
    options.cwd = cwd;
    options.timeoutSeconds = timeoutSeconds;
    return runExecutable(program, options);
}

#ifdef KESTRAL_BINARY
// Runs the built kestral.
inline RunResult runProgram(const RunOptions& options) {
    return runExecutable(KESTRAL_BINARY, options);
}

// Runs the built kestral as the sysop's nightly batch does: in the tree's
// C:\WC, with the tree's environment and nothing more.
inline RunResult runInWc(const BbsTree& tree) {
    return runProgram({.args = {}, .env = tree.environment(), .cwd = tree.path("WC")});
}
#endif

// A BBS tree that runs to the normal end: C:\WC holds a version 4
// MAKEWILD.DAT, CONFDESC.DAT and a KESTRAL.CFG without hubs or outputs.
inline void writeMinimalBbs(const BbsTree& tree, const std::string& config = "BBSNAME=Test\r\n") {
    tree.write("WC/MAKEWILD.DAT", makewildBytes({}));
    tree.write("WC/CONFDESC.DAT", confdescBytes({"Main Board", "Sysop"}));
    tree.write("WC/KESTRAL.CFG", config);
}

// text padded with blanks so that what is appended next starts at the 1-based
// position given.
inline std::string padTo(std::string text, std::size_t position) {
    if (text.size() < position - 1) text.resize(position - 1, ' ');
    return text;
}

}  // namespace kestral::testsupport
