/*
 * Checks how a LineReader cuts a file into lines at CR, LF and CR LF. readAll writes the given
 * bytes to a temporary file and reads them back with a chosen buffer size; splitLines works out
 * the same lines in memory, so the two can be compared while the buffer size varies.
 */
#include "platform/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace kestral::platform {
namespace {

// A bufferSize of 0 keeps the reader's own size. The process number in the file name keeps test
// processes running side by side apart.
std::vector<std::string> readAll(const std::string& bytes, std::size_t bufferSize = 0) {
    std::string path = ::testing::TempDir() + "line_reader_" + std::to_string(::getpid()) + ".txt";
    {
        // The inner block closes the stream, so all bytes are in the file before the reader opens
        // it.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    LineReader reader;
    if (bufferSize) reader.buffer.resize(bufferSize);
    EXPECT_EQ(openLines(reader, path), 0);
    // Set again after opening, so the wanted size holds even if openLines sizes the buffer itself.
    if (bufferSize) reader.buffer.resize(bufferSize);
    std::vector<std::string> lines;
    std::string_view line;
    while (nextLine(reader, line)) lines.emplace_back(line);
    closeLines(reader);
    std::remove(path.c_str());
    return lines;
}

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
    // Tells a last line without an end from a file that stops right after one: "abc" and "abc\r\n"
    // both give one line.
    bool pending = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            pending = false;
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
    bytes += "tail";
    auto expected = splitLines(bytes);
    for (std::size_t size : {1u, 2u, 3u, 7u, 16u, 64u, 4096u}) {
        EXPECT_EQ(readAll(bytes, size), expected) << "buffer " << size;
    }
}

TEST(LineReader, LinesLongerThanTheBufferAndCrLfSplitAcrossReads) {
    std::string longLine(100000, 'x');
    auto lines = readAll(longLine + "\r\nshort\r", 16);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longLine);
    EXPECT_EQ(lines[1], "short");
    // A CR as the last byte of one read and its LF as the first of the next.
    std::string first(15, 'y');
    // Fifteen letters and the CR fill the 16 bytes; an LF taken as a line end of its own would put
    // an empty line before "z".
    EXPECT_EQ(readAll(first + "\r\nz", 16), (std::vector<std::string>{first, "z"}));
}

}  // namespace
}  // namespace kestral::platform
