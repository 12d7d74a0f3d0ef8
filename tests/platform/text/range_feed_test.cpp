// A log read ahead in ranges by other threads gives a reader the same lines,
// at the same places, with the same index built, as reading it alone: for
// ranges from one byte to many lines, with or without helpers, in logs of
// every line end, lines longer than a reader keeps (with texts before and
// after the cut), texts at the start and within lines, and a last line
// without an end; a feed begun part-way through the log, once a helper
// comes; a log cut short while it is read.
#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/text/line_reader.h"
#include "platform/text/log_index.h"
#include "platform/text/range_feed.h"
#include "support/bbs_tree.h"

namespace kestral::platform {
namespace {

std::string randomFeedLog(std::uint32_t seed, std::size_t bytes) {
    std::mt19937 twister(seed);
    auto rng = [&] { return static_cast<unsigned>(twister()); };
    const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string log;
    while (log.size() < bytes) {
        const unsigned kind = rng() % 100;
        if (kind < 8) {
            log += "ALPHA run 0" + std::to_string(1 + rng() % 9) + "/1" + std::to_string(rng() % 9);
        } else if (kind < 14) {
            log += std::string(rng() % 30, 'f') + " ALPHA within";
        } else if (kind < 20) {
            log += rng() % 2 ? "Beta line" : "x Beta not at the start";
        } else if (kind < 24) {
            log += rng() % 2 ? "a GaMmA of any case" : "GAMMA";
        } else if (kind < 25 && rng() % 4 == 0) {
            // Longer than a reader keeps: a text before the cut, or only after it.
            log += (rng() % 2 ? "Beta " : "") + std::string(kLongestLine - 3 + rng() % 8, 'z') +
                   " ALPHA after the cut";
        } else if (kind == 25 && seed % 3 == 0) {
            log += std::string(3 * kLongestLine + rng() % 100, 'w');
        } else if (kind < 30) {
            log += "Hub name: NET" + std::to_string(1 + rng() % 2);
        } else {
            log += std::string(rng() % 90, 'f');
        }
        log += ends[seed % 2 == 0 ? rng() % 3 : 0];
    }
    if (seed % 4 == 1) log += "ALPHA on a last line without an end";
    return log;
}

bool feedNamesNetOne(std::string_view line, std::string_view) {
    return line.find("NET1") != std::string_view::npos;
}

// What a reader gave: each line with the file offset it began at.
struct Given {
    std::vector<std::string> lines;
    std::vector<LogIndex> index;
    int readErrno = 0;
};

// When the helpers of a board come: there from the start, or one started
// once the reader has given this many lines alone (the feed then begins
// part-way through the log).
struct HelpersComing {
    std::size_t afterLines = 0;
    std::function<void()> start;
};

// Reads the log through a script of filtered and unfiltered reads, the same
// for every reader: a filter for ALPHA anywhere or Beta at a line start, one
// for gamma in any case, and now and then the next line whatever it holds.
Given readScripted(const std::string& path, const std::shared_ptr<FeedBoard>& board,
                   std::uint32_t seed, const HelpersComing& coming = {}) {
    LineReader reader;
    EXPECT_EQ(openLines(reader, path), 0);
    RunMarks marks;
    marks.runStart = "ALPHA";
    marks.hubLine = "Hub name:";
    marks.hubLineIs = feedNamesNetOne;
    buildLogIndex(reader, marks, 6);
    reader.feedBoard = board;
    LineFilter first = lineFilter({{"ALPHA", TextPlace::LineStart},
                                   {"Beta", TextPlace::LineStart},
                                   {"Hub name:", TextPlace::LineStart}});
    LineFilter second = lineFilter({{"gamma", TextPlace::Anywhere, TextCase::IgnoreAsciiCase}});
    feedFilters(reader, {&first, &second});
    std::mt19937 script(seed);
    Given given;
    std::string_view line;
    for (;;) {
        const auto step = static_cast<unsigned>(script() % 40);
        bool more = false;
        if (step < 30)
            more = nextLineWith(reader, first, line);
        else if (step < 32)
            more = nextLineWith(reader, second, line);
        else
            more = nextLine(reader, line);
        if (!more) {
            if (step < 32) break;  // a filtered read passes over the rest to the end
            if (!nextLineWith(reader, first, line)) break;
        }
        const std::uint64_t at =
            reader.bufferOffset + static_cast<std::uint64_t>(line.data() - reader.buffer.data());
        given.lines.push_back(std::to_string(at) +
                              (endedByEndOfFile(reader, line) ? " end " : " ") +
                              std::string(line.substr(0, 80)));
        if (coming.start && given.lines.size() == coming.afterLines) coming.start();
    }
    given.readErrno = reader.readErrno;
    given.index.push_back(reader.index);
    closeLines(reader);
    return given;
}

// The same script read line by line, each filter's test made here.
Given readEveryLine(const std::string& path, std::uint32_t seed) {
    LineReader reader;
    EXPECT_EQ(openLines(reader, path), 0);
    auto upper = [](std::string_view line) {
        std::string u(line);
        for (char& c : u)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return u;
    };
    auto first = [](std::string_view l) {
        return l.starts_with("ALPHA") || l.starts_with("Beta") || l.starts_with("Hub name:");
    };
    auto second = [&](std::string_view l) { return upper(l).find("GAMMA") != std::string::npos; };
    std::mt19937 script(seed);
    Given given;
    std::string_view line;
    auto nextPassing = [&](auto test) {
        while (nextLine(reader, line))
            if (test(line)) return true;
        return false;
    };
    for (;;) {
        const auto step = static_cast<unsigned>(script() % 40);
        bool more = false;
        if (step < 30)
            more = nextPassing(first);
        else if (step < 32)
            more = nextPassing(second);
        else
            more = nextLine(reader, line);
        if (!more) {
            if (step < 32) break;
            if (!nextPassing(first)) break;
        }
        const std::uint64_t at =
            reader.bufferOffset + static_cast<std::uint64_t>(line.data() - reader.buffer.data());
        given.lines.push_back(std::to_string(at) +
                              (endedByEndOfFile(reader, line) ? " end " : " ") +
                              std::string(line.substr(0, 80)));
    }
    closeLines(reader);
    return given;
}

void expectSameIndex(const LogIndex& fed, const LogIndex& alone) {
    EXPECT_EQ(fed.indexedTo, alone.indexedTo);
    ASSERT_EQ(fed.chunks.size(), alone.chunks.size());
    for (std::size_t c = 0; c < alone.chunks.size(); ++c) {
        EXPECT_EQ(fed.chunks[c].dates.days, alone.chunks[c].dates.days) << "chunk " << c;
        EXPECT_EQ(fed.chunks[c].firstMarkIn, alone.chunks[c].firstMarkIn) << "chunk " << c;
        EXPECT_EQ(fed.chunks[c].hubLine, alone.chunks[c].hubLine) << "chunk " << c;
    }
}

// Helpers for a board, started before the reads and stopped after them.
struct Helpers {
    std::shared_ptr<FeedBoard> board;
    std::vector<std::thread> threads;
    Helpers(FeedSizes sizes, int count) : board(openFeedBoard(sizes)) { add(count); }
    void add(int count) {
        for (int i = 0; i < count; ++i) threads.emplace_back([b = board] { helpFeeds(*b); });
    }
    ~Helpers() {
        closeFeedBoard(*board);
        for (auto& t : threads) t.join();
    }
};

TEST(RangeFeed, GivesTheSameLinesAsReadingAlone) {
    testsupport::BbsTree tree("rangefeed");
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const std::string log = randomFeedLog(seed, 300000 + seed * 7919);
        tree.write("RANDOM.LOG", log);
        const std::string path = tree.path("RANDOM.LOG").string();
        const Given alone = readScripted(path, nullptr, seed);
        EXPECT_EQ(alone.lines, readEveryLine(path, seed).lines);
        ASSERT_GT(alone.lines.size(), 20u);
        // Helpers: none (the reader reads every range itself), three from the
        // start, or one that comes part-way through.
        for (const std::size_t range : {29, 4096, 40000, 131072})
            for (const int helpers : {0, 3, -1}) {
                if (range < 4096 && seed > 2) continue;  // many reads: two logs show it
                SCOPED_TRACE("seed " + std::to_string(seed) + ", ranges of " +
                             std::to_string(range) + ", helpers " + std::to_string(helpers));
                FeedSizes sizes;
                sizes.rangeBytes = range;
                sizes.feedFrom = 0;
                sizes.window = 5;
                sizes.start =
                    helpers >= 0 ? FeedSizes::Start::AtOnce : FeedSizes::Start::WhenHelperWaits;
                // Room for two ranges read ahead: the helpers read into the
                // buffers of the slots the reader has emptied.
                if (helpers != 0 && seed % 2 == 0) sizes.mostBoardBytes = 2 * (range + 4097);
                Helpers help(sizes, std::max(helpers, 0));
                HelpersComing coming;
                if (helpers < 0) {
                    coming.afterLines = 2;
                    coming.start = [&help] {
                        help.add(1);
                        while (help.board->waiting.load() == 0) std::this_thread::yield();
                    };
                }
                const Given fed = readScripted(path, help.board, seed, coming);
                EXPECT_EQ(fed.lines, alone.lines);
                EXPECT_EQ(fed.readErrno, 0);
                {
                    std::lock_guard lock(help.board->mutex);
                    EXPECT_EQ(help.board->feedsBegun, 1u);
                }
                expectSameIndex(fed.index[0], alone.index[0]);
            }
    }
}

TEST(RangeFeed, ListsEachLineThatHoldsATextOnce) {
    // CR LF split between ranges, a text at a range's first byte, a line that
    // begins in one range and holds its text in the next.
    const std::string log = "ALPHA 1\r\nxx ALPHA 2\rBeta\nBeta no\r\n\r\nzz ALPHA 3";
    testsupport::BbsTree tree("rangelist");
    tree.write("L.LOG", log);
    LineReader reader;
    ASSERT_EQ(openLines(reader, tree.path("L.LOG").string()), 0);
    const std::vector<FeedText> texts = {{makeFinder("ALPHA"), false}, {makeFinder("Beta"), true}};
    for (const std::size_t range : {1, 3, 8, 9, 10, 64}) {
        std::vector<std::uint64_t> listed;
        for (std::size_t k = 0; k * range < log.size(); ++k) {
            FeedRange r;
            readRange(reader.file, 0, log.size(), range, texts, k, r);
            ASSERT_TRUE(r.whole);
            ASSERT_TRUE(r.listed);
            for (const ListedLine& l : r.lines) listed.push_back(r.offset + l.at);
        }
        EXPECT_EQ(listed, (std::vector<std::uint64_t>{0, 9, 20, 25, 36})) << "ranges of " << range;
    }
    closeLines(reader);
}

#if !defined(_WIN32)
TEST(RangeFeed, ALogCutShortUnderTheFeedIsReadToItsNewEnd) {
    // The ranges past the log's new end are not whole: the reader reads on
    // by itself, to the end, without a failure.
    testsupport::BbsTree tree("rangeshort");
    const std::string log = randomFeedLog(5, 200000);
    tree.write("R.LOG", log);
    const std::string path = tree.path("R.LOG").string();
    FeedSizes sizes;
    sizes.rangeBytes = 4096;
    sizes.feedFrom = 0;
    sizes.start = FeedSizes::Start::AtOnce;
    Helpers help(sizes, 0);
    LineReader reader;
    ASSERT_EQ(openLines(reader, path), 0);
    reader.feedBoard = help.board;
    LineFilter first = lineFilter({{"ALPHA"}});
    feedFilters(reader, {&first});
    std::string_view line;
    std::size_t count = 0;
    while (count < 10 && nextLineWith(reader, first, line)) ++count;
    ASSERT_TRUE(reader.feed != nullptr);
    // Half the log goes: what is left is read to its new end, as alone.
    tree.write("R.LOG", log.substr(0, 100000));
    std::size_t fedLines = 0;
    while (nextLineWith(reader, first, line)) ++fedLines;
    EXPECT_EQ(reader.readErrno, 0);
    EXPECT_TRUE(reader.feed == nullptr);
    closeLines(reader);
    EXPECT_GT(count + fedLines, 10u);
}

TEST(RangeFeed, AReadThatFailsFailsTheFedReaderAsTheReaderAlone) {
    // The reader's file is swapped for a folder, which every read refuses
    // (EISDIR): the feed's range fails, and the reader, reading on by
    // itself, meets the same failure as a reader alone.
    testsupport::BbsTree tree("rangefail");
    tree.write("R.LOG", randomFeedLog(7, 50000));
    tree.makeFolder("FOLDER");
    FeedSizes sizes;
    sizes.feedFrom = 0;
    sizes.start = FeedSizes::Start::AtOnce;
    Helpers help(sizes, 1);
    int failures[2] = {0, 0};
    for (const bool fed : {false, true}) {
        LineReader reader;
        ASSERT_EQ(openLines(reader, tree.path("R.LOG").string()), 0);
        const int folder = ::open(tree.path("FOLDER").string().c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(folder, 0);
        ::close(static_cast<int>(reader.file));
        reader.file = folder;
        if (fed) reader.feedBoard = help.board;
        LineFilter first = lineFilter({{"ALPHA"}});
        feedFilters(reader, {&first});
        std::string_view line;
        EXPECT_FALSE(nextLineWith(reader, first, line));
        failures[fed ? 1 : 0] = reader.readErrno;
        EXPECT_TRUE(reader.feed == nullptr);
        closeLines(reader);
    }
    EXPECT_EQ(failures[0], EISDIR);
    EXPECT_EQ(failures[1], failures[0]);
    std::lock_guard lock(help.board->mutex);
    EXPECT_EQ(help.board->feedsBegun, 1u);
}
#endif

}  // namespace
}  // namespace kestral::platform
