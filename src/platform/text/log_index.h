#pragma once
// Where in a log the runs of a date may start: made while the transfer-date
// pass reads the log, so that the traffic pass, which counts only the runs of
// four dates, can pass over the stretches that hold none of them without
// reading them again.
//
// The log is cut into chunks (a few KiB at first, twice as large each time
// their number would pass kMostIndexChunks; 40 bytes each). For each chunk the
// index keeps the month and day of every date text on a run-start line that
// begins in it (up to eight different ones), where its first line begins, and the last hub-name
// line in it. A date text is any "mm-dd" or "mm/dd" (two digits, the mark, two digits) or "dd Mon
// yyyy" in the line (and the undated column's key): whatever form the tool's start lines give, a
// run whose start line holds a column's date has that month and day in its chunk's set. A chunk the
// index could not follow (a run-start line longer than any line kept, bytes the reader passed over
// unread) is read in any case.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text_finder.h"

namespace kestral::platform {

// What the traffic scan takes for the date of a column that has none: four
// bytes of code 253, found in no ordinary log line.
inline constexpr std::string_view kUndatedColumnKey = "\xFD\xFD\xFD\xFD";

// The month and day pairs of a year, one bit each: bit (month - 1) * 31 + day - 1;
// one bit more for the key of an undated column.
struct MonthDays {
    std::array<std::uint64_t, 6> bits{};
    void add(int month, int day);
    void addUndatedKey();
    bool meets(const MonthDays& other) const;
    bool empty() const;
};

// Where a run-start text must stand in its line.
enum class MarkPlace { Anywhere, LineStart };

// How a tool's run-start lines give their dates: "mm-dd" or "mm/dd" texts,
// or "dd Mon yyyy" ones as well.
enum class DateForms { Numeric, NumericAndNamedMonth };

// What a tool's traffic scan acts on between runs: the lines that may start a
// run, and, for a tool that follows the hub the runs belong to, the lines
// that name it and the test of the name.
using HubLineTest = bool (*)(std::string_view line, std::string_view hubId);
struct RunMarks {
    std::string runStart;
    MarkPlace runStartPlace = MarkPlace::LineStart;
    DateForms dateForms = DateForms::Numeric;
    std::string hubLine;  // empty for none; always at a line start
    HubLineTest hubLineIs = nullptr;
    std::string hubId;
};

// What the last hub-name line of a chunk said of the hub, if it had one.
enum class HubLineState : std::uint8_t { None, NamesHub, NamesOther };

// The dates of a chunk's run-start lines: up to eight kept, as their bit
// numbers; a chunk of more is read whatever the dates wanted.
struct ChunkDates {
    std::array<std::uint16_t, 8> days{};
    std::uint8_t count = 0;
    bool many = false;
    void add(const MonthDays& dates);
    void add(const ChunkDates& other);
    bool meets(const MonthDays& wanted) const;
};

struct IndexChunk {
    ChunkDates dates;
    std::uint64_t firstLineAt = ~std::uint64_t{0};  // none known
    std::uint64_t hubLineAt = 0;                    // where the last hub-name line begins
    HubLineState hubLine = HubLineState::None;
    bool unknown = false;
};

inline constexpr std::size_t kMostIndexChunks = 4096;
inline constexpr unsigned kFirstChunkShift = 12;  // 4 KiB

enum class IndexUse { None, Building, Skipping };

struct LogIndex {
    IndexUse use = IndexUse::None;
    RunMarks marks;
    TextFinder runStartFinder, hubLineFinder;
    unsigned chunkShift = kFirstChunkShift;
    std::vector<IndexChunk> chunks;
    // Lines are indexed up to here (a line start); bytes after it are not.
    std::uint64_t indexedTo = 0;
    // The byte before indexedTo is a CR that ended the buffer: an LF at
    // indexedTo belongs to its line end.
    bool pendingCr = false;
    // Bytes from here to the next line end were passed over by the reader
    // before they could be indexed; none when ~0.
    std::uint64_t lostFrom = ~std::uint64_t{0};
    // The bytes the scans that used the index passed over.
    std::uint64_t passedOver = 0;
};

// Readies the index to be built from the first byte of the log by the reads
// that follow; firstChunkShift sets the first chunks' size (tests use small ones).
void startIndex(LogIndex& index, RunMarks marks, unsigned firstChunkShift = kFirstChunkShift);

// Forgets what was built, for a build again from the log's first byte.
void restartIndex(LogIndex& index);

// Indexes the complete lines of bytes [data + from, data + to), which begin
// at file offset dataOffset + from; endOfFile when `to` is the log's end, so
// that its last line needs no line end.
void indexBytes(LogIndex& index, const char* data, std::uint64_t dataOffset, std::size_t from,
                std::size_t to, bool endOfFile);

// Where the traffic scan, between runs at line position `at`, may go on
// reading without missing a run whose start line holds one of `wanted`:
// the first line of the first chunk after at's that may hold one, or `at`
// itself. hubLine gets what the last hub-name line passed over said of the
// hub (None when none was passed over).
std::uint64_t skipTarget(const LogIndex& index, std::uint64_t at, const MonthDays& wanted,
                         HubLineState& hubLine);

// The month and day pairs of every date text of the forms in a line, as the
// index takes them.
MonthDays dateTextsIn(std::string_view line, DateForms forms = DateForms::NumericAndNamedMonth);

}  // namespace kestral::platform
