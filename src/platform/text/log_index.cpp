#include "platform/text/log_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "shared/month_names.h"

namespace kestral::platform {

namespace {

// The longest line a reader gives (as in line_reader.h): a date text further
// along a line is in no line a scanner sees.
constexpr std::size_t kLongestLineIndexed = 32767;

bool endsALine(char c) {
    return c == '\r' || c == '\n';
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

int twoDigitValue(const char* at) {
    return (at[0] - '0') * 10 + (at[1] - '0');
}

// Two chunks of `size` bytes each as one: the second's places are
// counted from the first's start.
IndexChunk mergedChunks(const IndexChunk& first, const IndexChunk& second, std::uint32_t size) {
    IndexChunk chunk = first;
    chunk.dates.add(second.dates);
    if (chunk.firstMarkIn == kNowhereInChunk && second.firstMarkIn != kNowhereInChunk)
        chunk.firstMarkIn = second.firstMarkIn + size;
    if (second.hubLine != HubLineState::None) {
        chunk.hubLine = second.hubLine;
        chunk.hubLineIn = second.hubLineIn + size;
    }
    return chunk;
}

// Makes room for the chunk holding `offset`, doubling the chunks' size while
// there would be too many.
// false when the chunks would grow to 4 GiB.
bool makeRoomFor(LogIndex& index, std::uint64_t offset) {
    auto most = [&] {
        return index.chunkShift < kWideChunkShift ? kMostIndexChunks : kMostWideIndexChunks;
    };
    while ((offset >> index.chunkShift) >= most()) {
        if (index.chunkShift >= 31) return false;
        const auto size = static_cast<std::uint32_t>(std::uint64_t{1} << index.chunkShift);
        std::vector<IndexChunk> halved((index.chunks.size() + 1) / 2);
        for (std::size_t c = 0; c < index.chunks.size(); c += 2)
            halved[c / 2] = c + 1 < index.chunks.size()
                                ? mergedChunks(index.chunks[c], index.chunks[c + 1], size)
                                : index.chunks[c];
        index.chunks = std::move(halved);
        ++index.chunkShift;
    }
    const std::size_t chunk = static_cast<std::size_t>(offset >> index.chunkShift);
    if (chunk >= index.chunks.size()) index.chunks.resize(chunk + 1);
    return true;
}

// Where a chunk's place within it lies in the log.
std::uint64_t placeOf(const LogIndex& index, std::uint64_t chunk, std::uint32_t within) {
    return (chunk << index.chunkShift) + within;
}

IndexChunk& chunkHolding(LogIndex& index, std::uint64_t offset) {
    return index.chunks[static_cast<std::size_t>(offset >> index.chunkShift)];
}

// A line that begins at `at` and may be a run-start or a hub-name line.
void recordMarks(LogIndex& index, std::string_view line, std::uint64_t at) {
    const RunMarks& marks = index.marks;
    const bool hubLine = marks.hubLineIs != nullptr && line.starts_with(marks.hubLine);
    const bool runStart = marks.runStartPlace == MarkPlace::LineStart
                              ? line.starts_with(marks.runStart)
                              : line.find(marks.runStart) != std::string_view::npos;
    if (!hubLine && !runStart) return;
    if (!makeRoomFor(index, at)) {
        index.stopped = true;
        return;
    }
    IndexChunk& chunk = chunkHolding(index, at);
    const auto within =
        static_cast<std::uint32_t>(at & ((std::uint64_t{1} << index.chunkShift) - 1));
    chunk.firstMarkIn = std::min(chunk.firstMarkIn, within);
    if (hubLine) {
        chunk.hubLine =
            marks.hubLineIs(line, marks.hubId) ? HubLineState::NamesHub : HubLineState::NamesOther;
        chunk.hubLineIn = within;
    }
    if (runStart) chunk.dates.add(dateTextsIn(line, marks.dateForms));
}

// Whether the next part the reader passes begins where the index stands; a
// part that does not ends the building.
bool continuesIndex(LogIndex& index, std::uint64_t at) {
    if (index.use != IndexUse::Building || index.stopped) return false;
    if (at == index.indexedTo) return true;
    index.stopped = true;
    return false;
}

// Each line of [data, data + size) that holds `finder`'s text (at its start
// when atLineStart) is looked at as a line; [data, data + size) is whole lines.
void sweepFor(LogIndex& index, const TextFinder& finder, bool atLineStart, const char* data,
              std::size_t size, std::uint64_t at) {
    const char* const end = data + size;
    const char* from = data;
    while (from < end) {
        const char* hit = findText(finder, from, end);
        if (hit == nullptr) return;
        const char* start = hit;
        if (atLineStart) {
            if (hit != data && !endsALine(hit[-1])) {
                from = hit + 1;
                continue;
            }
        } else {
            while (start > data && !endsALine(start[-1])) --start;
        }
        const char* lineEnd = hit;
        while (lineEnd < end && !endsALine(*lineEnd)) ++lineEnd;
        const std::size_t length =
            std::min(static_cast<std::size_t>(lineEnd - start), kLongestLineIndexed);
        recordMarks(index, std::string_view(start, length),
                    at + static_cast<std::uint64_t>(start - data));
        from = lineEnd + 1;
    }
}

}  // namespace

void MonthDays::add(int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return;
    const unsigned bit = static_cast<unsigned>((month - 1) * 31 + day - 1);
    bits[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

void MonthDays::addUndatedKey() {
    constexpr unsigned bit = 12 * 31;
    bits[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

bool MonthDays::meets(const MonthDays& other) const {
    for (std::size_t w = 0; w < bits.size(); ++w)
        if ((bits[w] & other.bits[w]) != 0) return true;
    return false;
}

void ChunkDates::add(std::uint16_t day) {
    if (many || std::find(days.begin(), days.begin() + count, day) != days.begin() + count) return;
    if (count == days.size())
        many = true;
    else
        days[count++] = day;
}

void ChunkDates::add(const MonthDays& dates) {
    for (std::size_t w = 0; w < dates.bits.size(); ++w)
        for (std::uint64_t word = dates.bits[w]; word != 0; word &= word - 1)
            add(static_cast<std::uint16_t>(w * 64 + std::countr_zero(word)));
}

void ChunkDates::add(const ChunkDates& other) {
    if (other.many) many = true;
    for (std::size_t i = 0; i < other.count; ++i) add(other.days[i]);
}

bool ChunkDates::meets(const MonthDays& wanted) const {
    if (many) return true;
    for (std::size_t i = 0; i < count; ++i)
        if ((wanted.bits[days[i] / 64] >> (days[i] % 64)) & 1) return true;
    return false;
}

bool MonthDays::empty() const {
    return std::all_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w == 0; });
}

MonthDays dateTextsIn(std::string_view line, DateForms forms) {
    MonthDays dates;
    if (line.find(kUndatedColumnKey) != std::string_view::npos) dates.addUndatedKey();
    const char* text = line.data();
    const std::size_t size = line.size();
    if (size < 5) return dates;
    // "mm/dd" and "mm-dd": two digits each side of the mark. One look at
    // each byte: a header of dashes holds a mark at every byte.
    for (std::size_t s = 2; s + 2 < size; ++s) {
        const char c = text[s];
        if ((c == '/' || c == '-') && isDecimalDigit(text[s + 1]) && isDecimalDigit(text[s - 1]) &&
            isDecimalDigit(text[s + 2]) && isDecimalDigit(text[s - 2]))
            dates.add(twoDigitValue(text + s - 2), twoDigitValue(text + s + 1));
    }
    if (forms == DateForms::Numeric) return dates;
    for (std::size_t s = 2; s + 4 < size; ++s) {
        if (text[s] != ' ' || text[s + 4] != ' ' || !isDecimalDigit(text[s - 2]) ||
            !isDecimalDigit(text[s - 1]))
            continue;
        // "dd Mon ": the month's name between two blanks after the day.
        const std::string_view name(text + s + 1, 3);
        for (int month = 1; month <= 12; ++month)
            if (name == monthName(month)) dates.add(month, twoDigitValue(text + s - 2));
    }
    return dates;
}

void startIndex(LogIndex& index, RunMarks marks, unsigned firstChunkShift) {
    index = {};
    index.use = IndexUse::Building;
    index.chunkShift = firstChunkShift;
    index.runStartFinder = makeFinder(marks.runStart);
    if (marks.hubLineIs != nullptr) index.hubLineFinder = makeFinder(marks.hubLine);
    index.marks = std::move(marks);
}

void restartIndex(LogIndex& index) {
    if (index.use != IndexUse::Building) return;
    index.chunks.clear();
    index.indexedTo = 0;
    index.stopped = false;
}

void indexLine(LogIndex& index, std::string_view line, std::uint64_t at, std::uint64_t next) {
    if (!continuesIndex(index, at)) return;
    recordMarks(index, line, at);
    index.indexedTo = next;
}

void indexPassedLines(LogIndex& index, const char* data, std::size_t size, std::uint64_t at,
                      Sweep need) {
    if (size == 0 || !continuesIndex(index, at)) return;
    if (need == Sweep::Needed) {
        // A line holding both texts is looked at twice, to the same effect.
        sweepFor(index, index.runStartFinder, index.marks.runStartPlace == MarkPlace::LineStart,
                 data, size, at);
        if (index.marks.hubLineIs != nullptr)
            sweepFor(index, index.hubLineFinder, true, data, size, at);
    }
    index.indexedTo = at + size;
}

void indexPassedBytes(LogIndex& index, std::uint64_t at, std::uint64_t next) {
    if (next > at && continuesIndex(index, at)) index.indexedTo = next;
}

bool findsMarks(const LogIndex& index, const MarkFinderText* texts, std::size_t count) {
    auto found = [&](std::string_view mark, bool markAtLineStart) {
        for (std::size_t t = 0; t < count; ++t) {
            const MarkFinderText& text = texts[t];
            if (!text.exactCase || text.text.empty()) continue;
            if (text.atLineStart ? markAtLineStart && mark.starts_with(text.text)
                                 : mark.find(text.text) != std::string_view::npos)
                return true;
        }
        return false;
    };
    if (!found(index.marks.runStart, index.marks.runStartPlace == MarkPlace::LineStart))
        return false;
    return index.marks.hubLineIs == nullptr || found(index.marks.hubLine, true);
}

std::uint64_t skipTarget(const LogIndex& index, std::uint64_t at, const MonthDays& wanted,
                         HubLineState& hubLine) {
    hubLine = HubLineState::None;
    if (index.use != IndexUse::Skipping) return at;
    const std::uint64_t openChunk = index.indexedTo >> index.chunkShift;
    auto matters = [&](std::uint64_t c) {
        return c >= openChunk || c >= index.chunks.size() ||
               index.chunks[static_cast<std::size_t>(c)].dates.meets(wanted);
    };
    std::uint64_t c = at >> index.chunkShift;
    if (matters(c)) return at;
    HubLineState passed = HubLineState::None;
    {
        const IndexChunk& chunk = index.chunks[static_cast<std::size_t>(c)];
        if (chunk.hubLine != HubLineState::None && placeOf(index, c, chunk.hubLineIn) >= at)
            passed = chunk.hubLine;
    }
    for (++c;; ++c) {
        if (!matters(c)) {
            const IndexChunk& chunk = index.chunks[static_cast<std::size_t>(c)];
            if (chunk.hubLine != HubLineState::None) passed = chunk.hubLine;
            continue;
        }
        // The chunk's first run-start or hub-name line: the lines before it in
        // the chunk are none the scan between runs acts on.
        if (c >= index.chunks.size()) return at;
        const std::uint32_t first = index.chunks[static_cast<std::size_t>(c)].firstMarkIn;
        if (first == kNowhereInChunk) return at;
        const std::uint64_t landing = placeOf(index, c, first);
        if (landing <= at) return at;
        hubLine = passed;
        return landing;
    }
}

}  // namespace kestral::platform
