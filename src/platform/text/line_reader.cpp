#include "platform/text/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/host_io.h"

namespace kestral::platform {

namespace {
// Large reads keep the system-call count low; the buffer stays in the cache.
constexpr std::size_t kInitialBuffer = 256 * 1024;
// The first read after the log index moved the reader past the buffer.
constexpr std::size_t kFirstReadAfterMove = 16 * 1024;
// Listed lines fetched ahead of the one the scan reads.
constexpr std::size_t kListedAhead = 4;
// A cached line-end position that lies behind the reader and must be found anew.
constexpr std::size_t kStale = ~std::size_t{0};

std::size_t findByte(const LineReader& r, std::size_t from, char byte) {
    const void* hit = std::memchr(r.buffer.data() + from, byte, r.end - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - r.buffer.data()) : r.end;
}

// A feed that is no longer read: its helpers stop, and what it held is freed.
void dropFeed(LineReader& r) {
    if (r.feed) endFeed(*r.feed);
    r.feed.reset();
    r.fed = {};
    r.listedAt = 0;
    r.feedId = 0;
    r.feedTexts.clear();
}

// The reader's feed ends; it reads on by itself from `at` (a failure to get
// there is its read failure).
void readAlone(LineReader& r, std::uint64_t at) {
    dropFeed(r);
    if (const int err = hostio::seekTo(r.file, static_cast<std::int64_t>(at)); err != 0) {
        r.readErrno = err;
        r.eof = true;
    }
}

// A scan's feed begins here, once its board wants it: from the reader's
// place, at a line start or within a line it passes over (the rest of the
// buffer is read again as the feed's first range).
void startFeedWhenWanted(LineReader& r) {
    if (r.eof || !r.feedBoard || !feedWanted(*r.feedBoard)) return;
    r.feed = startFeed(r.feedBoard, r.file, r.feedTexts, r.feedId, r.bufferOffset + r.begin);
    if (r.feed) r.end = r.begin;
}

// The feed's next range as the buffer, when the reader has read every byte
// of the one before; true when it is. Otherwise (a line left unfinished, a
// range the file ended in or that failed to read, the ranges all taken) the
// reader reads on by itself from the same place, and meets the same bytes,
// or the same failure, as it would have.
bool takeFedRange(LineReader& r) {
    const std::uint64_t at = r.bufferOffset + r.end;
    if (r.begin == r.end) {
        for (;;) {
            std::swap(r.buffer, r.fed.bytes);
            const bool more = takeRange(*r.feed, r.fed);
            std::swap(r.buffer, r.fed.bytes);
            if (!more || r.fed.readErrno != 0 || !r.fed.whole || r.fed.offset > at) break;
            if (at >= r.fed.offset + r.fed.size) continue;  // within a line passed over
            r.bufferOffset = r.fed.offset;
            r.begin = static_cast<std::size_t>(at - r.fed.offset);
            r.end = r.fed.size;
            r.nextCr = findByte(r, r.begin, '\r');
            r.nextLf = findByte(r, r.begin, '\n');
            r.listedAt = 0;
            return true;
        }
        r.bufferOffset = at;
        r.begin = r.end = 0;
        r.nextCr = r.nextLf = 0;
    }
    readAlone(r, at);
    return false;
}

// Moves the unread bytes to the front and reads more after them, growing the
// buffer only when a single line fills it. Returns false at end of file.
bool refill(LineReader& r) {
    if (!r.feed && r.feedId != 0) startFeedWhenWanted(r);
    if (r.feed && takeFedRange(r)) return true;
    if (r.eof) return false;
    if (r.begin > 0) {
        std::memmove(r.buffer.data(), r.buffer.data() + r.begin, r.end - r.begin);
        r.end -= r.begin;
        r.nextCr = r.nextCr < r.begin ? kStale : r.nextCr - r.begin;
        r.nextLf = r.nextLf < r.begin ? kStale : r.nextLf - r.begin;
        r.bufferOffset += r.begin;
        r.begin = 0;
    }
    if (r.end == r.buffer.size()) r.buffer.resize(std::max<std::size_t>(r.buffer.size() * 2, 64));
    std::size_t n = 0;
    std::size_t room = r.buffer.size() - r.end;
    if (r.readLimit > 0) {
        room = std::min(room, r.readLimit);
        r.readLimit = r.readLimit * 2 >= r.buffer.size() ? 0 : r.readLimit * 2;
    }
    if (const int err = hostio::readSome(r.file, r.buffer.data() + r.end, room, n); err != 0) {
        r.readErrno = err;
        r.eof = true;
        return false;
    }
    if (n == 0) {
        r.eof = true;
        return false;
    }
    // A cached "none in the buffer" now means "none before the new bytes".
    std::size_t oldEnd = r.end;
    r.end += n;
    if (r.nextCr != kStale && r.nextCr >= oldEnd) r.nextCr = findByte(r, oldEnd, '\r');
    if (r.nextLf != kStale && r.nextLf >= oldEnd) r.nextLf = findByte(r, oldEnd, '\n');
    return true;
}

// The first CR or LF at or after `from`, or r.end when the buffer has none.
std::size_t lineEndFrom(LineReader& r, std::size_t from) {
    if (r.nextCr < from || r.nextCr == kStale) r.nextCr = findByte(r, from, '\r');
    if (r.nextLf < from || r.nextLf == kStale) r.nextLf = findByte(r, from, '\n');
    return std::min(r.nextCr, r.nextLf);
}

// The file offset of a buffer index.
std::uint64_t offsetOf(const LineReader& r, std::size_t at) {
    return r.bufferOffset + at;
}

// The rest of a line cut at kLongestLine: read and passed over up to its end,
// in buffers of the usual size. False on a read failure.
bool settleDrop(LineReader& r) {
    while (r.dropping) {
        const std::size_t at = lineEndFrom(r, r.begin);
        if (at < r.end) {
            indexPassedBytes(r.index, offsetOf(r, r.begin), offsetOf(r, at + 1));
            r.begin = at + 1;
            r.dropping = false;
            if (r.buffer[at] == '\r') r.skipLf = true;
            return true;
        }
        indexPassedBytes(r.index, offsetOf(r, r.begin), offsetOf(r, r.end));
        r.begin = r.end;
        if (!refill(r)) {
            r.dropping = false;
            return r.readErrno == 0;
        }
    }
    return true;
}

// The first kLongestLine bytes of the line at the reader's position; the
// rest of it is passed over before the next line is read.
bool cutLine(LineReader& r, std::string_view& line) {
    line = std::string_view(r.buffer.data() + r.begin, kLongestLine);
    indexLine(r.index, line, offsetOf(r, r.begin), offsetOf(r, r.begin + kLongestLine));
    r.begin += kLongestLine;
    r.dropping = true;
    return true;
}

// The line from the reader's position to the CR or LF at buffer index at,
// which ends it; the reader goes on after that end.
void giveLineEndingAt(LineReader& r, std::size_t at, std::string_view& line) {
    const char* base = r.buffer.data();
    line = std::string_view(base + r.begin, at - r.begin);
    const std::size_t lineAt = r.begin;
    r.begin = at + 1;
    if (base[at] == '\r') {
        if (r.begin < r.end) {
            if (base[r.begin] == '\n') ++r.begin;
        } else {
            r.skipLf = true;
        }
    }
    indexLine(r.index, line, offsetOf(r, lineAt), offsetOf(r, r.begin));
}

// The CR that ended the last line was the buffer's last byte: its LF, if any,
// is the next read's first. False on a read failure.
bool settleLf(LineReader& r) {
    if (!r.skipLf) return true;
    if (r.begin == r.end && !refill(r) && r.readErrno) return false;
    if (r.begin < r.end && r.buffer[r.begin] == '\n') {
        indexPassedBytes(r.index, offsetOf(r, r.begin), offsetOf(r, r.begin + 1));
        ++r.begin;
    }
    r.skipLf = false;
    return true;
}
// A reader whose file stands at its first byte: an empty buffer of the usual
// size and no state of an earlier pass (a new serial, so filters start afresh).
void startAtFirstLine(LineReader& reader) {
    if (reader.buffer.size() < kInitialBuffer) reader.buffer.resize(kInitialBuffer);
    reader.begin = reader.end = 0;
    reader.bufferOffset = 0;
    ++reader.serial;
    reader.nextCr = reader.nextLf = 0;
    reader.eof = false;
    reader.skipLf = false;
    reader.dropping = false;
    reader.readErrno = 0;
    reader.readLimit = 0;
    dropFeed(reader);
    restartIndex(reader.index);
}

}  // namespace

int openLines(LineReader& reader, const std::string& hostPath) {
    closeLines(reader);
    HostFile file = kNoHostFile;
    if (const int err = hostio::openExisting(hostPath, hostio::OpenMode::Read, file); err != 0)
        return err;
    reader.file = file;
    reader.index = {};
    startAtFirstLine(reader);
    return 0;
}

void setAsideLines(LineReader& reader) {
    dropFeed(reader);
    ReadBuffer().swap(reader.buffer);
    reader.begin = reader.end = 0;
    reader.nextCr = reader.nextLf = 0;
}

int rewindLines(LineReader& reader) {
    if (reader.file == kNoHostFile) return EBADF;
    // The feed's helpers are done first: on Windows a read at an offset
    // moves the file's position too.
    dropFeed(reader);
    if (const int err = hostio::seekTo(reader.file, 0); err != 0) return err;
    startAtFirstLine(reader);
    return 0;
}

bool nextLine(LineReader& r, std::string_view& line) {
    if (r.file == kNoHostFile) return false;
    if (!settleDrop(r) || !settleLf(r)) return false;
    std::size_t at = lineEndFrom(r, r.begin);
    while (at == r.end && r.end - r.begin <= kLongestLine) {
        std::size_t pending = r.end - r.begin;
        if (!refill(r)) {
            if (r.readErrno) return false;
            if (pending == 0) return false;
            line = std::string_view(r.buffer.data() + r.begin, r.end - r.begin);
            indexLine(r.index, line, offsetOf(r, r.begin), offsetOf(r, r.end));
            r.begin = r.end;
            return true;
        }
        at = std::min(r.nextCr, r.nextLf);
    }
    if (at - r.begin > kLongestLine) return cutLine(r, line);
    giveLineEndingAt(r, at, line);
    return true;
}

bool endedByEndOfFile(const LineReader& r, std::string_view line) {
    // A line that a CR or LF ended leaves it in the buffer right behind it.
    return r.eof && line.data() + line.size() == r.buffer.data() + r.end;
}

LineFilter lineFilter(std::initializer_list<FilterEntry> entries) {
    LineFilter filter;
    for (const auto& e : entries) {
        FilterText t;
        t.finder = makeFinder(e.text, e.textCase);
        t.place = e.place;
        filter.texts.push_back(std::move(t));
    }
    bool together =
        filter.texts.size() >= 2 && filter.texts.size() <= kMostTextsTogether && sweepsTogether();
    for (const auto& t : filter.texts)
        together = together && t.finder.textCase == TextCase::Exact && t.finder.text.size() >= 2;
    filter.together = together;
    return filter;
}

namespace {

// Whether an earlier search found a hit that still lies at or after pos, the
// reader's position.
bool hitKept(const FilterSearch& s, std::uint64_t pos) {
    return s.haveHit && s.hitAt >= pos;
}

// Keeps a hit at buffer index at and gives it back.
std::size_t keepHit(const LineReader& r, FilterSearch& s, std::size_t at) {
    s.haveHit = true;
    s.hitAt = r.bufferOffset + at;
    return at;
}

// Keeps that the buffered bytes from start hold no text of up to length
// bytes, but for their last length - 1, where one may begin that more bytes
// complete; gives r.end.
std::size_t keepNoHit(const LineReader& r, FilterSearch& s, std::uint64_t start,
                      std::size_t length) {
    s.haveHit = false;
    const std::uint64_t full = r.bufferOffset + r.end;
    s.searchedTo = std::max(start, full >= length ? full - length + 1 : 0);
    return r.end;
}

// The next occurrence of one filter text at or after the reader's position,
// as a buffer index, or r.end when the buffered bytes hold none.
std::size_t nextHit(LineReader& r, FilterText& t) {
    const std::uint64_t pos = r.bufferOffset + r.begin;
    if (hitKept(t.search, pos)) return static_cast<std::size_t>(t.search.hitAt - r.bufferOffset);
    const char* base = r.buffer.data();
    std::uint64_t start = std::max(pos, t.search.searchedTo);
    for (;;) {
        const char* hit = findText(t.finder, base + (start - r.bufferOffset), base + r.end);
        if (!hit) return keepNoHit(r, t.search, start, t.finder.text.size());
        std::size_t at = static_cast<std::size_t>(hit - base);
        if (t.place == TextPlace::LineStart && at > r.begin && !isLineEndByte(base[at - 1])) {
            start = r.bufferOffset + at + 1;
            continue;
        }
        return keepHit(r, t.search, at);
    }
}

// The next place at or after the reader's position where one of the
// filter's texts stands, all searched for in one sweep; r.end when none.
std::size_t nextHitTogether(LineReader& r, LineFilter& filter) {
    const std::uint64_t pos = r.bufferOffset + r.begin;
    if (hitKept(filter.search, pos))
        return static_cast<std::size_t>(filter.search.hitAt - r.bufferOffset);
    const TextFinder* finders[kMostTextsTogether];
    bool startOnly[kMostTextsTogether];
    std::size_t longest = 0;
    const std::size_t count = filter.texts.size();
    for (std::size_t k = 0; k < count; ++k) {
        finders[k] = &filter.texts[k].finder;
        startOnly[k] = filter.texts[k].place == TextPlace::LineStart;
        longest = std::max(longest, filter.texts[k].finder.text.size());
    }
    const char* base = r.buffer.data();
    const std::uint64_t start = std::max(pos, filter.search.searchedTo);
    std::size_t which = 0;
    const char* hit = findFirstOf(finders, startOnly, count, base + r.begin,
                                  base + (start - r.bufferOffset), base + r.end, which);
    if (!hit) return keepNoHit(r, filter.search, start, longest);
    return keepHit(r, filter.search, static_cast<std::size_t>(hit - base));
}

// Whether a line holds one of the filter's texts where the text must stand.
// A line cut at kLongestLine is tested again this way: the text found in the
// buffer may lie in the part that was cut off.
bool holdsAText(const LineFilter& filter, std::string_view line) {
    const char* first = line.data();
    const char* last = line.data() + line.size();
    for (const auto& t : filter.texts) {
        const char* hit = findText(t.finder, first, last);
        if (hit != nullptr && (t.place == TextPlace::Anywhere || hit == first)) return true;
    }
    return false;
}

// The first line the feed listed at or after the reader's position that
// holds one of the texts, or null when the range has none.
const ListedLine* nextListed(LineReader& r, std::uint32_t texts) {
    const std::vector<ListedLine>& lines = r.fed.lines;
    while (r.listedAt < lines.size() && lines[r.listedAt].at < r.begin) ++r.listedAt;
    for (std::size_t i = r.listedAt; i < lines.size(); ++i) {
        if ((lines[i].texts & texts) == 0) continue;
        // Another thread read the range: the lines after this one are fetched
        // into this core's cache while the scan reads this one.
        for (std::size_t ahead = i + 1; ahead < lines.size() && ahead <= i + kListedAhead; ++ahead)
            __builtin_prefetch(r.buffer.data() + lines[ahead].at);
        return &lines[i];
    }
    return nullptr;
}

}  // namespace

bool nextLineWith(LineReader& r, LineFilter& filter, std::string_view& line) {
    if (r.file == kNoHostFile) return false;
    if (filter.serial != r.serial) {
        for (auto& t : filter.texts) t.search = {};
        filter.search = {};
        filter.serial = r.serial;
        if (r.index.use == IndexUse::Building) {
            MarkFinderText texts[kMostTextsTogether];
            const std::size_t count = std::min(filter.texts.size(), kMostTextsTogether);
            for (std::size_t t = 0; t < count; ++t)
                texts[t] = {filter.texts[t].finder.text,
                            filter.texts[t].place == TextPlace::LineStart,
                            filter.texts[t].finder.textCase == TextCase::Exact};
            filter.findsMarks = count == filter.texts.size() && findsMarks(r.index, texts, count);
        }
    }
    // The lines passed over are swept for the log index's texts unless the
    // filter would have given every line that holds them.
    const Sweep sweep = filter.findsMarks ? Sweep::NotNeeded : Sweep::Needed;
    for (const auto& t : filter.texts)
        if (t.finder.text.empty()) return nextLine(r, line);  // every line holds it
    for (;;) {
        if (!settleDrop(r) || !settleLf(r)) return false;
        std::size_t best = r.end;
        // Where the line found ends, when that is known already (a line the
        // feed listed, its end found by the helper that listed it).
        std::size_t knownEnd = r.end;
        if (r.feed && r.fed.listed && filter.feedId == r.feed->id) {
            if (const ListedLine* listed = nextListed(r, filter.feedTexts)) {
                best = listed->at;
                if (listed->length <= kLongestLine) knownEnd = listed->at + listed->length;
            }
        } else if (filter.together) {
            best = nextHitTogether(r, filter);
        } else {
            for (auto& t : filter.texts) best = std::min(best, nextHit(r, t));
        }
        const char* base = r.buffer.data();
        if (best < r.end) {
            // Back to the start of the line that holds the text, then read it.
            std::size_t start = best;
            while (start > r.begin && !isLineEndByte(base[start - 1])) --start;
            indexPassedLines(r.index, base + r.begin, start - r.begin, offsetOf(r, r.begin), sweep);
            r.begin = start;
            if (knownEnd < r.end) {
                giveLineEndingAt(r, knownEnd, line);
                return true;
            }
            if (!nextLine(r, line)) return false;
            if (!r.dropping || holdsAText(filter, line)) return true;
            continue;
        }
        // Nothing in the buffered bytes: pass over every complete line and
        // keep only the unfinished last one, which may hold a text yet.
        std::size_t keep = r.end;
        while (keep > r.begin && !isLineEndByte(base[keep - 1])) --keep;
        if (keep > r.begin) {
            indexPassedLines(r.index, base + r.begin, keep - r.begin, offsetOf(r, r.begin), sweep);
            r.begin = keep;
            if (base[keep - 1] == '\r' && keep == r.end) r.skipLf = true;
        }
        if (r.end - r.begin > kLongestLine) {
            // An unfinished line already longer than any kept: its first
            // kLongestLine bytes, all searched, hold none of the texts.
            indexPassedLines(r.index, base + r.begin, r.end - r.begin, offsetOf(r, r.begin), sweep);
            r.begin = r.end;
            r.dropping = true;
            continue;
        }
        if (r.eof || !refill(r)) {
            if (r.readErrno) return false;
            r.begin = r.end;  // a last line without an end, and without the texts
            return false;
        }
    }
}

void feedFilters(LineReader& r, std::initializer_list<LineFilter*> filters) {
    if (!r.feedBoard || r.feed || r.file == kNoHostFile || r.bufferOffset + r.end != 0) return;
    std::vector<FeedText> texts;
    std::vector<std::uint32_t> bits;
    for (const LineFilter* filter : filters) {
        std::uint32_t mine = 0;
        for (const FilterText& t : filter->texts) {
            if (t.finder.text.empty()) return;  // every line holds it: nothing to list
            const bool atStart = t.place == TextPlace::LineStart;
            std::size_t i = 0;
            while (i < texts.size() && !(texts[i].finder.text == t.finder.text &&
                                         texts[i].finder.textCase == t.finder.textCase &&
                                         texts[i].atLineStart == atStart))
                ++i;
            if (i == texts.size()) {
                if (texts.size() == kMostFeedTexts) return;
                texts.push_back({t.finder, atStart});
            }
            mine |= std::uint32_t{1} << i;
        }
        bits.push_back(mine);
    }
    std::uint64_t length = 0;
    if (hostio::lengthOf(r.file, length) != 0) return;
    r.feedTexts = std::move(texts);
    r.feedId = reserveFeedId(*r.feedBoard, length);
    std::size_t k = 0;
    for (LineFilter* filter : filters) {
        filter->feedId = r.feedId;
        filter->feedTexts = bits[k++];
    }
}

void buildLogIndex(LineReader& reader, RunMarks marks, unsigned firstChunkShift) {
    startIndex(reader.index, std::move(marks), firstChunkShift);
}

void skipByLogIndex(LineReader& reader) {
    if (reader.index.use == IndexUse::Building) reader.index.use = IndexUse::Skipping;
}

void skipToRuns(LineReader& r, const MonthDays& wanted, HubLineState& hubLine) {
    hubLine = HubLineState::None;
    if (r.file == kNoHostFile || r.index.use != IndexUse::Skipping) return;
    const std::uint64_t at = r.bufferOffset + r.begin;
    const std::uint64_t target = skipTarget(r.index, at, wanted, hubLine);
    if (target <= at) return;
    r.index.passedOver += target - at;
    if (target < r.bufferOffset + r.end) {
        r.begin = static_cast<std::size_t>(target - r.bufferOffset);
    } else {
        if (const int err = hostio::seekTo(r.file, static_cast<std::int64_t>(target)); err != 0) {
            r.readErrno = err;
            r.eof = true;
            hubLine = HubLineState::None;
            return;
        }
        r.bufferOffset = target;
        r.begin = r.end = 0;
        r.nextCr = r.nextLf = 0;
        r.eof = false;
        r.readLimit = kFirstReadAfterMove;
    }
    r.skipLf = false;
    r.dropping = false;
    ++r.serial;  // the filters search afresh from the new place
}

void closeLines(LineReader& reader) {
    dropFeed(reader);
    if (reader.file != kNoHostFile) hostio::close(reader.file);
    reader.file = kNoHostFile;
    reader.index = {};
}

}  // namespace kestral::platform
