// The log index: the dates it takes from a run-start line, the same index
// however the reads cut the bytes, and a reader that passes over what the
// index shows to hold no run of the wanted dates finding every run-start line
// of those dates that reading every line finds, in logs of every line end,
// over-long lines and lines longer than the reader's buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/line_reader.h"
#include "platform/text/log_index.h"
#include "support/bbs_tree.h"

namespace kestral::platform {
namespace {

MonthDays monthDaysOf(std::initializer_list<std::pair<int, int>> pairs) {
    MonthDays d;
    for (const auto& [month, day] : pairs) d.add(month, day);
    return d;
}

TEST(LogIndexDates, TakesEveryDateTextOfALine) {
    struct Case {
        const char* line;
        MonthDays dates;
    };
    MonthDays undated;
    undated.addUndatedKey();
    const Case cases[] = {
        {"TNET started 04-15-1996 01:00:00", monthDaysOf({{4, 15}})},
        {"04/15/96 01:00:05 wcGATE v4.0 starting (IMPORT) 04/15/96", monthDaysOf({{4, 15}})},
        {"----------  Mon 15 Apr 1996", monthDaysOf({{4, 15}})},
        {"104/155", monthDaysOf({{4, 15}})},  // within other digits
        {"12/31 and 01-01", monthDaysOf({{12, 31}, {1, 1}})},
        {"13/01 00/05 04/32 04/00", monthDaysOf({})},  // no such month or day
        {"4/15 04/5 04:15", monthDaysOf({})},
        {"15 APR 1996 15 Apr", monthDaysOf({})},  // not as a key names it
        {"", monthDaysOf({})},
        {"x\xFD\xFD\xFD\xFDx", undated},
    };
    for (const Case& c : cases) {
        const MonthDays got = dateTextsIn(c.line);
        EXPECT_EQ(got.bits, c.dates.bits) << c.line;
    }
    // A tool whose dates are all numbers: a month's name gives none.
    EXPECT_TRUE(dateTextsIn("----------  Mon 15 Apr 1996", DateForms::Numeric).empty());
    EXPECT_EQ(dateTextsIn("15 Apr 1996 04/14", DateForms::Numeric).bits,
              monthDaysOf({{4, 14}}).bits);
}

bool namesNetOne(std::string_view line, std::string_view) {
    return line.find("NET1") != std::string_view::npos;
}

RunMarks indexTestMarks(MarkPlace place) {
    RunMarks m;
    m.runStart = "RUN";
    m.runStartPlace = place;
    m.hubLine = "Hub name:";
    m.hubLineIs = namesNetOne;
    m.hubId = " NET1 ";
    return m;
}

// ---- A reader passing over stretches ---------------------------------------

// A log of random lines: run starts of random dates (at a line start or
// within a line), hub-name lines, filler, with CR LF, LF or CR line ends;
// some lines longer than a reader keeps, one longer than its buffer.
std::string randomIndexLog(std::uint32_t seed, std::size_t bytes) {
    std::mt19937 twister(seed);
    auto rng = [&] { return static_cast<unsigned>(twister()); };
    const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string log;
    while (log.size() < bytes) {
        const std::uint32_t kind = rng() % 100;
        char date[16];
        std::snprintf(date, sizeof date, "%02u/%02u", 1 + rng() % 3, 1 + rng() % 4);
        if (kind < 10) {
            log += "RUN " + std::string(date);
        } else if (kind < 14) {
            log += "x RUN started " + std::string(date);
        } else if (kind < 18) {
            log += rng() % 2 ? "Hub name: NET1" : "Hub name: NET2";
        } else if (kind < 19) {
            log += (rng() % 2 ? "RUN " : "y RUN ") + std::string(40000, 'z') + date;
        } else if (seed % 4 == 0 && kind == 19 && log.size() > bytes / 2) {
            log += "RUN " + std::string(300000, 'w') + " RUN " + date;
        } else {
            log += std::string(rng() % 120, 'f') + (rng() % 9 == 0 ? date : "");
        }
        log += ends[seed % 5 == 0 ? rng() % 3 : 0];
    }
    return log;
}

// How the first pass reads the log: every line, or through a filter that
// gives the run-start and hub-name lines among others, or one that gives
// only some lines and passes over the rest (which the index then sweeps), or
// a mix of lines and filtered reads.
enum class FirstPassRead { EveryLine, FindingMarks, Rare, Mixed };

const char* firstPassName(FirstPassRead read) {
    switch (read) {
        case FirstPassRead::EveryLine:
            return "every line";
        case FirstPassRead::FindingMarks:
            return "a filter finding the indexTestMarks";
        case FirstPassRead::Rare:
            return "a rare filter";
        case FirstPassRead::Mixed:
            return "lines and a rare filter in turn";
    }
    return "";
}

void readForIndex(LineReader& reader, MarkPlace place, FirstPassRead firstRead) {
    std::string_view line;
    LineFilter rare = lineFilter({{"Hub name: NET2", TextPlace::LineStart}});
    LineFilter marking = lineFilter(
        {{"Hub name:", TextPlace::LineStart},
         {"RUN", place == MarkPlace::LineStart ? TextPlace::LineStart : TextPlace::Anywhere},
         {"zzz"}});
    switch (firstRead) {
        case FirstPassRead::EveryLine:
            while (nextLine(reader, line)) {
            }
            break;
        case FirstPassRead::FindingMarks:
            while (nextLineWith(reader, marking, line)) {
            }
            break;
        case FirstPassRead::Rare:
            while (nextLineWith(reader, rare, line)) {
            }
            break;
        case FirstPassRead::Mixed:
            while (nextLineWith(reader, rare, line) && nextLine(reader, line)) {
            }
            break;
    }
}

struct RunsFound {
    std::vector<std::string> runs;  // each with the hub-name state it was found in
    std::uint64_t passedOver = 0;
};

// The run-start lines of the wanted dates a scan between runs finds, reading
// every line or passing over what the index, built by a first read, shows
// may be passed over.
RunsFound runsFoundIn(const std::string& path, MarkPlace place, const MonthDays& wanted,
                      FirstPassRead firstRead, bool skip) {
    LineReader reader;
    EXPECT_EQ(openLines(reader, path), 0);
    buildLogIndex(reader, indexTestMarks(place), 6);
    readForIndex(reader, place, firstRead);
    std::string_view line;
    EXPECT_EQ(reader.readErrno, 0);
    if (skip) skipByLogIndex(reader);
    EXPECT_EQ(rewindLines(reader), 0);
    LineFilter between = lineFilter(
        {{"Hub name:", TextPlace::LineStart},
         {"RUN", place == MarkPlace::LineStart ? TextPlace::LineStart : TextPlace::Anywhere}});
    RunsFound found;
    bool inHub = false;
    for (;;) {
        HubLineState passed = HubLineState::None;
        skipToRuns(reader, wanted, passed);
        if (passed != HubLineState::None) inHub = passed == HubLineState::NamesHub;
        if (!nextLineWith(reader, between, line)) break;
        if (line.rfind("Hub name:", 0) == 0) {
            inHub = namesNetOne(line, {});
            continue;
        }
        if (dateTextsIn(line).meets(wanted) && line.find("RUN") != std::string_view::npos &&
            (place == MarkPlace::Anywhere || line.rfind("RUN", 0) == 0))
            found.runs.push_back(std::string(inHub ? "NET1 " : "other ") +
                                 std::string(line.substr(0, 60)));
    }
    found.passedOver = reader.index.passedOver;
    closeLines(reader);
    return found;
}

TEST(LogIndexSkip, FindsEveryRunOfTheWantedDatesThatReadingEveryLineFinds) {
    testsupport::BbsTree tree("logindex");
    std::uint64_t passedOver = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        tree.write("RANDOM.LOG", randomIndexLog(seed, 700000));
        const std::string path = tree.path("RANDOM.LOG").string();
        for (const MarkPlace place : {MarkPlace::LineStart, MarkPlace::Anywhere})
            for (const FirstPassRead first : {FirstPassRead::EveryLine, FirstPassRead::FindingMarks,
                                              FirstPassRead::Rare, FirstPassRead::Mixed})
                for (const MonthDays& wanted :
                     {monthDaysOf({{2, 3}}), monthDaysOf({{1, 1}, {3, 4}}), monthDaysOf({})}) {
                    const RunsFound reading = runsFoundIn(path, place, wanted, first, false);
                    const RunsFound skipping = runsFoundIn(path, place, wanted, first, true);
                    EXPECT_EQ(skipping.runs, reading.runs)
                        << "seed " << seed << ", " << firstPassName(first);
                    EXPECT_EQ(reading.passedOver, 0u);
                    passedOver += skipping.passedOver;
                }
    }
    EXPECT_GT(passedOver, 0u);
}

TEST(LogIndexBuild, IsTheSameHoweverTheFirstPassReadTheLog) {
    testsupport::BbsTree tree("logindexbuild");
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const std::string log = randomIndexLog(seed, 400000);
        tree.write("RANDOM.LOG", log);
        for (const MarkPlace place : {MarkPlace::LineStart, MarkPlace::Anywhere}) {
            std::vector<LogIndex> built;
            for (const FirstPassRead first : {FirstPassRead::EveryLine, FirstPassRead::FindingMarks,
                                              FirstPassRead::Rare, FirstPassRead::Mixed}) {
                LineReader reader;
                ASSERT_EQ(openLines(reader, tree.path("RANDOM.LOG").string()), 0);
                buildLogIndex(reader, indexTestMarks(place), 8);
                readForIndex(reader, place, first);
                EXPECT_FALSE(reader.index.stopped) << firstPassName(first);
                EXPECT_EQ(reader.index.indexedTo, log.size()) << firstPassName(first);
                built.push_back(reader.index);
                closeLines(reader);
            }
            for (std::size_t b = 1; b < built.size(); ++b) {
                ASSERT_EQ(built[b].chunks.size(), built[0].chunks.size()) << "seed " << seed;
                for (std::size_t c = 0; c < built[0].chunks.size(); ++c) {
                    const IndexChunk& one = built[0].chunks[c];
                    const IndexChunk& other = built[b].chunks[c];
                    EXPECT_EQ(other.dates.days, one.dates.days)
                        << "seed " << seed << " chunk " << c;
                    EXPECT_EQ(other.dates.many, one.dates.many)
                        << "seed " << seed << " chunk " << c;
                    EXPECT_EQ(other.firstMarkIn, one.firstMarkIn)
                        << "seed " << seed << " chunk " << c;
                    EXPECT_EQ(other.hubLine, one.hubLine) << "seed " << seed << " chunk " << c;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kestral::platform
