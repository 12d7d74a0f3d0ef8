#pragma once
// Where in a log the runs of a date may start: made while the transfer-date
// pass reads the log, so that the traffic pass, which counts only the runs of
// four dates, can pass over the stretches that hold none of them without
// reading them again.
//
// The log is cut into chunks (a few KiB at first, twice as large each time
// their number would pass kMostIndexChunks, or kMostWideIndexChunks once
// they are kWideChunkShift large; 28 bytes each). For each chunk the
// index keeps the month and day of every date text on a run-start line that
// begins in it (up to eight different ones), where its first such line (or
// hub-name line) begins, and the last hub-name line in it. A date text is any
// "mm-dd" or "mm/dd" (two digits, the mark, two digits) or "dd Mon yyyy" in
// the line (and the undated column's key): whatever form the tool's start
// lines give, a run whose start line holds a column's date has that month and
// day in its chunk's set. The index is made of the lines the reader gives, as
// it gives them, and of the lines it passes over, swept for run-start and
// hub-name texts unless its filter would have given every such line.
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
    void add(std::uint16_t day);
    void add(const MonthDays& dates);
    void add(const ChunkDates& other);
    bool meets(const MonthDays& wanted) const;
};

// Places within a chunk are kept from its start, in 32 bits: chunks stay
// below 4 GiB for any log below 16 TiB (past that the index stops).
inline constexpr std::uint32_t kNowhereInChunk = ~std::uint32_t{0};
struct IndexChunk {
    ChunkDates dates;
    HubLineState hubLine = HubLineState::None;
    std::uint32_t firstMarkIn = kNowhereInChunk;  // its first run-start or hub-name line
    std::uint32_t hubLineIn = 0;                  // where its last hub-name line begins
};

inline constexpr std::size_t kMostIndexChunks = 4096;
// A log past 256 MiB keeps chunks of 64 KiB up to 1 GiB (at most 448 KiB of
// index): its scan between runs then reads 64 KiB, not 256, around each run
// of a column's date.
inline constexpr unsigned kWideChunkShift = 16;
inline constexpr std::size_t kMostWideIndexChunks = 16384;
inline constexpr unsigned kFirstChunkShift = 12;  // 4 KiB

enum class IndexUse { None, Building, Skipping };

struct LogIndex {
    IndexUse use = IndexUse::None;
    RunMarks marks;
    TextFinder runStartFinder, hubLineFinder;
    unsigned chunkShift = kFirstChunkShift;
    std::vector<IndexChunk> chunks;
    // The bytes before this offset are indexed, one after the other as the
    // reader passes them; a gap would end the building there.
    std::uint64_t indexedTo = 0;
    bool stopped = false;
    // The bytes the scans that used the index passed over.
    std::uint64_t passedOver = 0;
};

// Readies the index to be built from the first byte of the log by the reads
// that follow; firstChunkShift sets the first chunks' size (tests use small ones).
void startIndex(LogIndex& index, RunMarks marks, unsigned firstChunkShift = kFirstChunkShift);

// Forgets what was built, for a build again from the log's first byte.
void restartIndex(LogIndex& index);

// What the reader passes, in order (each part begins where the one before
// ended, else the building stops there):
// - a line it gives (as given: cut at the longest line kept), beginning at
//   `at`, the next line (or the rest of a cut one) at `next`;
// - whole lines it passes over without giving them, [data, data + size) at
//   `at`; Sweep::Needed when the filter that passed them over could have
//   passed over run-start or hub-name lines too;
// - bytes that begin no line (the rest of a cut line, the LF of a CR LF).
enum class Sweep { Needed, NotNeeded };
void indexLine(LogIndex& index, std::string_view line, std::uint64_t at, std::uint64_t next);
void indexPassedLines(LogIndex& index, const char* data, std::size_t size, std::uint64_t at,
                      Sweep sweep);
void indexPassedBytes(LogIndex& index, std::uint64_t at, std::uint64_t next);

// Whether a line filter of these texts finds every line the index records,
// so that the lines it passes over need no sweep: one of its texts (case
// kept) is in the run-start text, anywhere, or at the start of a run-start
// text that stands at a line start; and the same for the hub-name text.
struct MarkFinderText {
    std::string_view text;
    bool atLineStart = false;
    bool exactCase = true;
};
bool findsMarks(const LogIndex& index, const MarkFinderText* texts, std::size_t count);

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
