#include "platform/text/log_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "shared/month_names.h"

namespace kestral::platform {

namespace {

constexpr std::uint64_t kNone = ~std::uint64_t{0};

// The longest line a reader gives (as in line_reader.h): a date text further
// along a line is in no line a scanner sees.
constexpr std::size_t kLongestIndexedLine = 32767;

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int twoDigits(const char* at) {
    return (at[0] - '0') * 10 + (at[1] - '0');
}

// The first CR or LF in [from, to), or to.
std::size_t lineEndFrom(const char* data, std::size_t from, std::size_t to) {
    const void* cr = std::memchr(data + from, '\r', to - from);
    const std::size_t crAt =
        cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) : to;
    const void* lf = std::memchr(data + from, '\n', crAt - from);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : crAt;
}

// Where the line after the line end at `end` begins: past an LF that follows
// a CR. False when a CR is the last byte known and the log may go on.
bool lineStartAfter(const char* data, std::size_t end, std::size_t available, bool endOfFile,
                    std::size_t& start) {
    if (data[end] == '\n') {
        start = end + 1;
        return true;
    }
    if (end + 1 < available) {
        start = data[end + 1] == '\n' ? end + 2 : end + 1;
        return true;
    }
    start = end + 1;
    return endOfFile;
}

IndexChunk merged(const IndexChunk& first, const IndexChunk& second) {
    IndexChunk chunk = first;
    chunk.dates.add(second.dates);
    if (chunk.firstLineAt == kNone) chunk.firstLineAt = second.firstLineAt;
    if (second.hubLine != HubLineState::None) {
        chunk.hubLine = second.hubLine;
        chunk.hubLineAt = second.hubLineAt;
    }
    chunk.unknown = first.unknown || second.unknown;
    return chunk;
}

// Makes room for the chunk holding `offset`, doubling the chunks' size while
// there would be too many.
void reach(LogIndex& index, std::uint64_t offset) {
    while ((offset >> index.chunkShift) >= kMostIndexChunks) {
        std::vector<IndexChunk> halved((index.chunks.size() + 1) / 2);
        for (std::size_t c = 0; c < index.chunks.size(); c += 2)
            halved[c / 2] = c + 1 < index.chunks.size()
                                ? merged(index.chunks[c], index.chunks[c + 1])
                                : index.chunks[c];
        index.chunks = std::move(halved);
        ++index.chunkShift;
    }
    const std::size_t chunk = static_cast<std::size_t>(offset >> index.chunkShift);
    if (chunk >= index.chunks.size()) index.chunks.resize(chunk + 1);
}

IndexChunk& chunkAt(LogIndex& index, std::uint64_t offset) {
    return index.chunks[static_cast<std::size_t>(offset >> index.chunkShift)];
}

void lineBeginsAt(LogIndex& index, std::uint64_t offset) {
    IndexChunk& chunk = chunkAt(index, offset);
    chunk.firstLineAt = std::min(chunk.firstLineAt, offset);
}

void markUnknown(LogIndex& index, std::uint64_t from, std::uint64_t to) {
    reach(index, to);
    for (std::uint64_t c = from >> index.chunkShift; c <= (to >> index.chunkShift); ++c)
        index.chunks[static_cast<std::size_t>(c)].unknown = true;
}

// The run-start lines or the hub-name lines of [from, to), which begins and
// ends at line starts.
void indexMarks(LogIndex& index, const TextFinder& finder, MarkPlace place, bool hubLines,
                const char* data, std::uint64_t dataOffset, std::size_t from, std::size_t to) {
    if (finder.text.empty()) return;
    std::size_t at = from;
    while (at < to) {
        const char* hit = findText(finder, data + at, data + to);
        if (!hit) return;
        std::size_t hitAt = static_cast<std::size_t>(hit - data);
        if (place == MarkPlace::LineStart && hitAt > from && !isLineEnd(data[hitAt - 1])) {
            at = hitAt + 1;
            continue;
        }
        std::size_t start = hitAt;
        while (start > from && !isLineEnd(data[start - 1])) --start;
        const std::size_t end = lineEndFrom(data, hitAt, to);
        const std::string_view line(data + start, std::min(end - start, kLongestIndexedLine));
        IndexChunk& chunk = chunkAt(index, dataOffset + start);
        if (hubLines) {
            chunk.hubLine = index.marks.hubLineIs(line, index.marks.hubId)
                                ? HubLineState::NamesHub
                                : HubLineState::NamesOther;
            chunk.hubLineAt = dataOffset + start;
        } else {
            chunk.dates.add(dateTextsIn(line, index.marks.dateForms));
        }
        at = end + 1;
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

void ChunkDates::add(const MonthDays& dates) {
    for (std::size_t w = 0; w < dates.bits.size() && !many; ++w) {
        for (std::uint64_t word = dates.bits[w]; word != 0; word &= word - 1) {
            const auto day = static_cast<std::uint16_t>(w * 64 + std::countr_zero(word));
            if (std::find(days.begin(), days.begin() + count, day) != days.begin() + count)
                continue;
            if (count == days.size()) {
                many = true;
                return;
            }
            days[count++] = day;
        }
    }
}

void ChunkDates::add(const ChunkDates& other) {
    if (other.many) many = true;
    for (std::size_t i = 0; i < other.count && !many; ++i) {
        if (std::find(days.begin(), days.begin() + count, other.days[i]) != days.begin() + count)
            continue;
        if (count == days.size()) {
            many = true;
            return;
        }
        days[count++] = other.days[i];
    }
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
    // "mm/dd" and "mm-dd": two digits each side of the mark, which stands
    // from the third byte to the third from the end.
    const char* const lastMark = text + size - 3;
    for (const char mark : {'/', '-'}) {
        const char* at = text + 2;
        while (at <= lastMark) {
            at = static_cast<const char*>(
                std::memchr(at, mark, static_cast<std::size_t>(lastMark - at) + 1));
            if (at == nullptr) break;
            if (isDigit(at[-2]) && isDigit(at[-1]) && isDigit(at[1]) && isDigit(at[2]))
                dates.add(twoDigits(at - 2), twoDigits(at + 1));
            ++at;
        }
    }
    if (forms == DateForms::Numeric) return dates;
    for (std::size_t s = 2; s + 4 < size; ++s) {
        if (text[s] != ' ' || text[s + 4] != ' ' || !isDigit(text[s - 2]) || !isDigit(text[s - 1]))
            continue;
        // "dd Mon ": the month's name between two blanks after the day.
        const std::string_view name(text + s + 1, 3);
        for (int month = 1; month <= 12; ++month)
            if (name == monthName(month)) dates.add(month, twoDigits(text + s - 2));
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
    index.pendingCr = false;
    index.lostFrom = kNone;
}

void indexBytes(LogIndex& index, const char* data, std::uint64_t dataOffset, std::size_t from,
                std::size_t to, bool endOfFile) {
    if (index.use != IndexUse::Building) return;
    std::uint64_t start = index.indexedTo;
    if (index.pendingCr && start >= dataOffset + from && start < dataOffset + to) {
        // The LF of a CR LF split between two reads.
        if (data[start - dataOffset] == '\n') ++start;
        index.pendingCr = false;
        index.indexedTo = start;
    } else if (index.pendingCr && start + 1 == dataOffset + from) {
        start = dataOffset + from;  // the reader has passed the LF already
        index.pendingCr = false;
        index.indexedTo = start;
    }
    if (start < dataOffset + from && index.lostFrom == kNone) {
        // The reader passed over the rest of a line longer than it keeps.
        index.lostFrom = start;
        index.pendingCr = false;
    }
    std::size_t first = static_cast<std::size_t>(std::max(start, dataOffset + from) - dataOffset);
    if (index.lostFrom != kNone) {
        // Lines begin again after the next line end.
        const std::size_t end = lineEndFrom(data, first, to);
        std::size_t next = 0;
        if (end == to || !lineStartAfter(data, end, to, endOfFile, next)) {
            markUnknown(index, index.lostFrom, dataOffset + to);
            index.indexedTo = dataOffset + to;
            return;
        }
        markUnknown(index, index.lostFrom, dataOffset + next);
        index.lostFrom = kNone;
        first = next;
    }
    start = dataOffset + first;
    // The indexed bytes end after the last line end known.
    std::size_t last = to;
    bool crAtEnd = false;
    if (!endOfFile) {
        last = first;
        for (std::size_t probe = to; probe > first; --probe) {
            if (isLineEnd(data[probe - 1])) {
                last = probe;
                crAtEnd = data[probe - 1] == '\r' && probe == to;
                break;
            }
        }
    }
    if (last <= first) return;
    reach(index, dataOffset + last);
    lineBeginsAt(index, start);
    // The first line of each chunk that begins in these bytes.
    const std::uint64_t chunkBytes = std::uint64_t{1} << index.chunkShift;
    for (std::uint64_t boundary = (start / chunkBytes + 1) * chunkBytes;
         boundary < dataOffset + last; boundary += chunkBytes) {
        const std::size_t b = static_cast<std::size_t>(boundary - dataOffset);
        std::size_t lineStart = b;
        const bool startsHere = data[b - 1] == '\n' || (data[b - 1] == '\r' && data[b] != '\n');
        if (!startsHere) {
            const std::size_t end = lineEndFrom(data, b, last);
            if (end == last || !lineStartAfter(data, end, to, endOfFile, lineStart)) continue;
        }
        if (lineStart < last) lineBeginsAt(index, dataOffset + lineStart);
    }
    indexMarks(index, index.runStartFinder, index.marks.runStartPlace, false, data, dataOffset,
               first, last);
    if (index.marks.hubLineIs != nullptr)
        indexMarks(index, index.hubLineFinder, MarkPlace::LineStart, true, data, dataOffset, first,
                   last);
    index.indexedTo = dataOffset + last;
    index.pendingCr = crAtEnd;
    if (endOfFile) {
        // A last line without an end may yet grow: it counts as not indexed.
        std::size_t lastStart = last;
        while (lastStart > first && !isLineEnd(data[lastStart - 1])) --lastStart;
        index.indexedTo = dataOffset + lastStart;
    }
}

std::uint64_t skipTarget(const LogIndex& index, std::uint64_t at, const MonthDays& wanted,
                         HubLineState& hubLine) {
    hubLine = HubLineState::None;
    if (index.use != IndexUse::Skipping) return at;
    const std::uint64_t openChunk = index.indexedTo >> index.chunkShift;
    auto matters = [&](std::uint64_t c) {
        return c >= openChunk || c >= index.chunks.size() ||
               index.chunks[static_cast<std::size_t>(c)].unknown ||
               index.chunks[static_cast<std::size_t>(c)].dates.meets(wanted);
    };
    std::uint64_t c = at >> index.chunkShift;
    if (matters(c)) return at;
    HubLineState passed = HubLineState::None;
    {
        const IndexChunk& chunk = index.chunks[static_cast<std::size_t>(c)];
        if (chunk.hubLine != HubLineState::None && chunk.hubLineAt >= at) passed = chunk.hubLine;
    }
    for (++c;; ++c) {
        if (!matters(c)) {
            const IndexChunk& chunk = index.chunks[static_cast<std::size_t>(c)];
            if (chunk.hubLine != HubLineState::None) passed = chunk.hubLine;
            continue;
        }
        std::uint64_t landing = kNone;
        if (c < index.chunks.size())
            landing = index.chunks[static_cast<std::size_t>(c)].firstLineAt;
        if (landing == kNone && c == openChunk && !index.pendingCr) landing = index.indexedTo;
        if (landing == kNone || landing <= at) return at;
        hubLine = passed;
        return landing;
    }
}

}  // namespace kestral::platform
