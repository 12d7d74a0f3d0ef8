#include "platform/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace kestral::platform {
namespace {

std::vector<std::string> readAll(const std::string& bytes, std::size_t bufferSize = 0) {
    std::string path = ::testing::TempDir() + "line_reader_" + std::to_string(::getpid()) + ".txt";
    {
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

TEST(LineReader, LinesLongerThanTheBufferAndCrLfSplitAcrossReads) {
    std::string longLine(100000, 'x');
    auto lines = readAll(longLine + "\r\nshort\r", 16);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longLine);
    EXPECT_EQ(lines[1], "short");
    // A CR as the last byte of one read and its LF as the first of the next.
    std::string first(15, 'y');
    EXPECT_EQ(readAll(first + "\r\nz", 16), (std::vector<std::string>{first, "z"}));
}

}  // namespace
}  // namespace kestral::platform
