#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host_file.h"
#include "platform/text/log_index.h"
#include "platform/text/range_feed.h"
#include "platform/text/read_buffer.h"
#include "platform/text/text_finder.h"

namespace kestral::platform {

// A text file read as a stream of lines through one reused buffer. A line ends
// at CR (an LF right after it is skipped) or at a lone LF; a line longer than
// kLongestLine is given cut to that length. Memory is bounded by the buffer,
// never by the file's size or its lines.

struct LineReader {
    HostFile file = kNoHostFile;
    ReadBuffer buffer;
    std::size_t begin = 0;  // first unread byte
    std::size_t end = 0;    // one past the last byte in the buffer
    bool eof = false;       // the file has no more bytes to give
    bool skipLf = false;    // the last line ended at a CR at the buffer's end
    bool dropping = false;  // the rest of a line cut at kLongestLine is still to pass
    int readErrno = 0;      // errno of a failed read, 0 when none
    // The next CR and the next LF at or after the scan position, each found
    // once with memchr and kept until passed; `end` when the buffer has none.
    std::size_t nextCr = 0;
    std::size_t nextLf = 0;
    std::uint64_t bufferOffset = 0;  // file offset of buffer[0]
    std::uint64_t serial = 0;        // which opening of a file the reader is on
    std::string dosName;             // the names it was opened by, for naming a failure
    std::string hostName;
    // Built from the bytes read while it is being built; read again from the
    // first line, the reader builds it anew.
    LogIndex index;
    // After the index moved the reader, its first read takes this much at
    // most and each read after it twice as much, up to the buffer: the
    // stretch a move lands on is often short. 0: no limit.
    std::size_t readLimit = 0;
    // Where a large log may be read ahead by other threads (see
    // range_feed.h); null: the reader reads alone.
    std::shared_ptr<FeedBoard> feedBoard;
    // The texts a scan's filters gave for a feed, and the number their
    // filters carry (0: none, or the scan's feed has ended); the feed begins
    // when the board wants it, at a read that finds the buffer all read.
    std::vector<FeedText> feedTexts;
    std::uint64_t feedId = 0;
    // The feed reading ahead for this scan, if any; the range being read
    // (its bytes are the buffer) and its first listed line not yet passed.
    std::shared_ptr<RangeFeed> feed;
    FeedRange fed;
    std::size_t listedAt = 0;
};

// Opens a host file for reading; returns errno on failure, 0 on success.
int openLines(LineReader& reader, const std::string& hostPath);

// Back to the file's first line, for another pass over the same open file;
// returns errno on failure, 0 on success.
int rewindLines(LineReader& reader);

// Gives back the buffer of a reader whose file stays open for a later pass;
// rewindLines takes a new one.
void setAsideLines(LineReader& reader);

// The next line, without its end (at most kLongestLine bytes of it); false at
// the end of the file or on a read failure (then reader.readErrno is set). The
// view lives until the next call.
bool nextLine(LineReader& reader, std::string_view& line);

void closeLines(LineReader& reader);

// ---- Passing over the stretches of a log that hold no run of a date --------

// The reads of the reader's file from its first line on build an index of
// where its runs start (see log_index.h).
void buildLogIndex(LineReader& reader, RunMarks marks, unsigned firstChunkShift = kFirstChunkShift);

// The index built so far is used from now on to pass over stretches, and no
// longer built: for the pass after the one that read the whole log.
void skipByLogIndex(LineReader& reader);

// Between runs, with the reader at a line start (or within a line it is
// passing over): moves it to the first line of the first stretch that may
// hold a run start with one of `wanted`'s dates, when that lies further on.
// hubLine gets what the last hub-name line passed over said (None if none was).
void skipToRuns(LineReader& reader, const MonthDays& wanted, HubLineState& hubLine);

// Whether the line nextLine just gave ran to the end of the file, with no CR
// or LF after it: the file's last byte is the line's last.
bool endedByEndOfFile(const LineReader& reader, std::string_view line);

// ---- Passing over the lines that cannot matter --------------------------------

enum class TextPlace { Anywhere, LineStart };

// Where a search of the buffer stands, in file offsets: the next occurrence
// found, or none found before searchedTo.
struct FilterSearch {
    std::uint64_t hitAt = 0;
    bool haveHit = false;
    std::uint64_t searchedTo = 0;
};

struct FilterText {
    TextFinder finder;
    TextPlace place = TextPlace::Anywhere;
    FilterSearch search;
};

// The texts a line must contain (or begin with, for TextPlace::LineStart), at
// least one of them, to be worth a scanner's look. Keeps its search state for
// one reader; made once per scan of a log, never per line.
struct LineFilter {
    std::vector<FilterText> texts;
    std::uint64_t serial = ~std::uint64_t{0};
    // Two or more texts with their case kept are searched for in one sweep
    // (where the processor has AVX2), with one search state for them all.
    bool together = false;
    FilterSearch search;
    // It gives every line the reader's log index records (see log_index.h),
    // so the lines it passes over need no sweep for them.
    bool findsMarks = false;
    // The feed its texts were given to, and their bits in the feed's lists.
    std::uint64_t feedId = 0;
    std::uint32_t feedTexts = 0;
};

struct FilterEntry {
    std::string_view text;
    TextPlace place = TextPlace::Anywhere;
    TextCase textCase = TextCase::Exact;
};
LineFilter lineFilter(std::initializer_list<FilterEntry> entries);

// The next line that holds one of the filter's texts, passing over every line
// before it: the same line, and the same reader afterwards, as calling
// nextLine until a line passes the filter's test. The buffer is searched
// directly, and line ends are looked for only around what is found.
bool nextLineWith(LineReader& reader, LineFilter& filter, std::string_view& line);

// A scan about to read a log from its first line with these filters: a large
// log is read ahead by the reader's board's idle workers, once there are
// some, which list the lines that hold the filters' texts. What the reader
// gives is the same.
void feedFilters(LineReader& reader, std::initializer_list<LineFilter*> filters);

}  // namespace kestral::platform
