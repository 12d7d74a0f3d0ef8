/*
 * Checks reading a file line by line through a buffer: splitting at line ends, cutting lines
 * longer than kLongestLine, rewinding, and skipping to lines that pass a filter. Expected results
 * come from fixed tables or from plain references, splitLines for the splitting and passes for the
 * filter. The helpers write the bytes to a temporary file and vary the buffer size, so that line
 * ends and searched texts fall across reads.
 */
#include "platform/text/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace kestral::platform {
namespace {

// Gives the lines of a file holding these bytes; bufferSize 0 leaves the reader's buffer as it is.
// Each line is copied out at once, because a string_view owns no text and the reader moves on with
// the next call.
std::vector<std::string> readAll(const std::string& bytes, std::size_t bufferSize = 0) {
    std::string path = ::testing::TempDir() + "line_reader_" + std::to_string(::getpid()) + ".txt";
    {
        // Binary mode, so that CR and LF reach the file exactly as given.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    LineReader reader;
    if (bufferSize) reader.buffer.resize(bufferSize);
    EXPECT_EQ(openLines(reader, path), 0);
    if (bufferSize) reader.buffer.resize(bufferSize);
    std::vector<std::string> lines;
    std::string_view line;
    while (nextLine(reader, line)) lines.emplace_back(line);
    closeLines(reader);
    std::remove(path.c_str());
    return lines;
}

// A pair counts as one end only in the order CR LF. In "a\n\rb" the LF and the CR each end a line,
// giving an empty one between; in "a\r\r\nb" the first CR stands alone and the second pairs with
// the LF.
TEST(LineReader, SplitsAtCrCrLfAndLoneLf) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"abc\r\n", {"abc"}},
        {"abc\r\ndef", {"abc", "def"}},
        {"a\rb\nc\r\n\r\n", {"a", "b", "c", ""}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(readAll(c.bytes), c.lines) << c.bytes;
}

// The line rule applied byte by byte, as the reference for the buffered reader.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string current;
    bool pending = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            pending = false;
            // Steps over the LF of a pair, which would otherwise end a second, empty line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(current);
    return lines;
}

TEST(LineReader, EveryBufferSizeGivesTheSameLines) {
    // Line ends of every kind at every offset relative to the reads.
    std::string bytes;
    const char* ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\n", "\n\r"};
    for (int i = 0; i < 60; ++i)
        bytes += std::string(static_cast<std::size_t>(i % 23), static_cast<char>('a' + i % 26)) +
                 ends[i % 6];
    // No line end follows, so the last line comes only from reaching the end of the file.
    bytes += "tail";
    auto expected = splitLines(bytes);
    for (std::size_t size : {1u, 2u, 3u, 7u, 16u, 64u, 4096u}) {
        EXPECT_EQ(readAll(bytes, size), expected) << "buffer " << size;
    }
}

TEST(LineReader, LinesLongerThanTheBufferAndCrLfSplitAcrossReads) {
    std::string longLine(20000, 'x');
    auto lines = readAll(longLine + "\r\nshort\r", 16);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longLine);
    EXPECT_EQ(lines[1], "short");
    // A CR as the last byte of one read and its LF as the first of the next.
    std::string first(15, 'y');
    EXPECT_EQ(readAll(first + "\r\nz", 16), (std::vector<std::string>{first, "z"}));
}

TEST(LineReader, ALineLongerThanTheLongestIsCutAndItsRestPassedOver) {
    const std::string longest(kLongestLine, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A line of exactly the longest length must not leave its CR LF behind as an empty line. For
    // longer ones everything up to the next line end is dropped, and the line after it comes
    // whole. NUL bytes are ordinary content and end nothing.
    const std::vector<Case> cases = {
        {"exactly the longest", longest + "\r\nnext", {longest, "next"}},
        {"one byte more", longest + "y\r\nnext", {longest, "next"}},
        {"far longer, CR LF", longest + std::string(300000, 'y') + "\r\nnext", {longest, "next"}},
        {"far longer, lone LF", longest + std::string(70000, 'y') + "\nnext", {longest, "next"}},
        {"its CR the last byte", longest + "y\r", {longest}},
        {"no end at all", longest + std::string(100000, '\0'), {longest}},
        {"two in a row", longest + "a\r" + longest + "b\r\n", {longest, longest}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t size : {0u, 16u, 40000u}) EXPECT_EQ(readAll(c.bytes, size), c.lines);
    }
}

TEST(LineReader, RewindGivesTheSameLinesAgain) {
    std::string path = ::testing::TempDir() + "line_rewind_" + std::to_string(::getpid()) + ".txt";
    {
        std::ofstream out(path, std::ios::binary);
        // Five bytes over the limit, so the second line is cut and comes back as kLongestLine
        // characters.
        out << "one\r\n" << std::string(kLongestLine + 5, 'x') << "\r\ntwo";
    }
    LineReader reader;
    ASSERT_EQ(openLines(reader, path), 0);
    std::string_view line;
    ASSERT_TRUE(nextLine(reader, line));
    ASSERT_TRUE(nextLine(reader, line));  // cut: its rest still to pass
    // Removed from its folder: the open file is still read.
    std::remove(path.c_str());
    // The reader still has the rest of the cut line to pass over at this point. Rewinding must
    // forget that, or "one" would be dropped as part of that rest.
    ASSERT_EQ(rewindLines(reader), 0);
    std::vector<std::string> lines;
    while (nextLine(reader, line)) lines.emplace_back(line);
    closeLines(reader);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", std::string(kLongestLine, 'x'), "two"}));
}

}  // namespace
}  // namespace kestral::platform

namespace kestral::platform {
namespace {

// The filter rule in its plainest form: one fitting entry is enough. A line shorter than the text
// gives a shorter substr, which simply does not compare equal.
bool passes(std::string_view line, std::initializer_list<FilterEntry> entries) {
    for (const auto& e : entries) {
        if (e.place == TextPlace::LineStart ? line.substr(0, e.text.size()) == e.text
                                            : line.find(e.text) != std::string_view::npos)
            return true;
    }
    return false;
}

// Reads the file twice side by side: once with nextLineWith (every third call
// a plain nextLine, as scanners mix them), once line by line with the test
// applied to each line. Both must give the same lines in the same order.
void expectSameAsLineByLine(const std::string& bytes, std::initializer_list<FilterEntry> entries,
                            std::size_t bufferSize) {
    std::string path = ::testing::TempDir() + "line_filter_" + std::to_string(::getpid()) + ".txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    LineReader fast, slow;
    ASSERT_EQ(openLines(fast, path), 0);
    ASSERT_EQ(openLines(slow, path), 0);
    // Only the reader under test gets the small buffer; the reference reader keeps its own.
    fast.buffer.resize(bufferSize);
    LineFilter filter = lineFilter(entries);
    for (int call = 0;; ++call) {
        std::string_view got, want;
        bool haveGot, haveWant;
        // Calls 2, 5, 8 and so on read without the filter. They give equal lines only if the
        // filtered call before them stopped right behind the line it returned, with nothing lost
        // or read twice.
        if (call % 3 == 2) {
            haveGot = nextLine(fast, got);
            haveWant = nextLine(slow, want);
        } else {
            haveGot = nextLineWith(fast, filter, got);
            // Passes over lines the filter would reject, and stops with haveWant false at the end
            // of the file.
            while ((haveWant = nextLine(slow, want)) && !passes(want, entries)) {
            }
        }
        ASSERT_EQ(haveGot, haveWant) << "call " << call << " buffer " << bufferSize;
        // Both readers are at the end here, so there is no line to compare.
        if (!haveGot) break;
        ASSERT_EQ(got, want) << "call " << call << " buffer " << bufferSize;
    }
    closeLines(fast);
    closeLines(slow);
    std::remove(path.c_str());
}

TEST(LineFilter, GivesTheLinesThatLineByLineTestingGives) {
    // A log of short lines with every kind of line end, the texts at line
    // starts, inside lines, split across reads and at the very end.
    std::string bytes;
    const char* pieces[] = {
        "Started 12/23", "x Started", "Hub name: A", " Stop Time", "noise and more noise", "",
        "Start",         "tarted",    "Hub name:"};
    const char* ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r"};
    // A fixed start value makes the same log on every run, and unsigned arithmetic wraps without
    // undefined behaviour.
    unsigned state = 7;
    for (int i = 0; i < 400; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += pieces[(state >> 8) % 9];
        // Appends a second piece to some of the lines, which puts the searched texts in the middle
        // of a line as well as at its start.
        if ((state >> 4) % 5 == 0) bytes += pieces[(state >> 12) % 9];
        bytes += ends[(state >> 16) % 5];
    }
    bytes += "Started at the end";
    const std::vector<std::vector<FilterEntry>> filters = {
        {{"Started", TextPlace::LineStart}},
        {{"Started", TextPlace::Anywhere}},
        {{"Hub name:", TextPlace::LineStart}, {" Stop Time", TextPlace::Anywhere}},
        {{"Start", TextPlace::Anywhere}, {"noise", TextPlace::LineStart}},
        {{"absent text", TextPlace::Anywhere}},
        {{"d", TextPlace::Anywhere}},
    };
    for (const auto& f : filters) {
        // The smallest size, 4, is shorter than every searched text except "d", so those texts
        // cannot lie within one buffer of that size.
        for (std::size_t size : {4u, 9u, 17u, 64u, 4096u}) {
            // A vector cannot be turned into an initializer_list, so each length is spelled out. A
            // filter of three entries would need its own case, as without one it runs no check.
            switch (f.size()) {
                case 1:
                    expectSameAsLineByLine(bytes, {f[0]}, size);
                    break;
                case 2:
                    expectSameAsLineByLine(bytes, {f[0], f[1]}, size);
                    break;
            }
        }
    }
}

TEST(LineFilter, ALastLineWithoutItsEndAndALongLine) {
    std::string longLine(20000, 'y');
    expectSameAsLineByLine(longLine + "Started\r\n" + "Started", {{"Started"}}, 16);
    expectSameAsLineByLine("a\r\nb\r\nc", {{"zz"}}, 16);
    // These are 8 bytes, as many as the buffer holds, so the CR is the last byte of both the
    // buffer and the file.
    expectSameAsLineByLine("Started\r", {{"Started", TextPlace::LineStart}}, 8);
}

// With three places left after before, the first input keeps three more y's and loses "Started",
// and the second keeps only "Sta"; neither line passes. The third starts ten characters shorter,
// so its "Started" fits whole and it passes.
TEST(LineFilter, ALineCutAtTheLongestPassesOnlyOnWhatIsKept) {
    // The text past the cut, across it, and within it; then lines after.
    const std::string before(kLongestLine - 3, 'y');
    for (const std::string& bytes : {
             before + "yyyyyStarted\r\nStarted two\r\n",
             before + "Started\r\nafter\r\nStarted two",
             before.substr(10) + "Started" + std::string(50000, 'z') + "\nStarted two\n",
             std::string(200000, '\0') + "\r\nStarted two",
         }) {
        for (std::size_t size : {16u, 4096u, 262144u}) {
            expectSameAsLineByLine(bytes, {{"Started"}}, size);
            // The added entry checks that "after", right behind a cut line, is seen as the start
            // of its own line.
            expectSameAsLineByLine(bytes, {{"Started"}, {"after", TextPlace::LineStart}}, size);
        }
    }
}

}  // namespace
}  // namespace kestral::platform
