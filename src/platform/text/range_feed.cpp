#include "platform/text/range_feed.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/host_io.h"

namespace kestral::platform {

namespace {

// A range is read with this much more at first, which holds the end of its
// last line but for lines far longer than a mail tool writes.
constexpr std::size_t kFirstOverhang = 4096;
// The most a range reads past its end: enough for its last line's first
// kLongestLine bytes and the byte after them.
constexpr std::size_t kMostOverhang = kLongestLine + 2;
// A range lists at most one line for every this many of its bytes; past that
// its reader searches it as it would any buffer.
constexpr std::size_t kBytesPerListedLine = 32;

constexpr std::size_t kNoLineStart = ~std::size_t{0};

// Reads [from, to) of the file into the buffer from index at; false when the
// file ended first. A failure leaves its errno in readErrno.
bool readSpan(HostFile file, std::uint64_t from, std::uint64_t to, ReadBuffer& bytes,
              std::size_t at, int& readErrno) {
    const std::size_t need = at + static_cast<std::size_t>(to - from);
    // Grown to the size needed, not doubled: the buffers are many.
    if (bytes.capacity() < need) bytes.reserve(need);
    if (bytes.size() < need) bytes.resize(need);
    while (from < to) {
        std::size_t got = 0;
        if (const int err = hostio::readAt(file, from, bytes.data() + at,
                                           static_cast<std::size_t>(to - from), got);
            err != 0) {
            readErrno = err;
            return false;
        }
        if (got == 0) return false;
        from += got;
        at += got;
    }
    return true;
}

// The first line start at or after index from in [from, to) of the bytes, as
// the reader finds lines: after an LF, or after a CR that no LF follows; the
// end of the known bytes (`to` when it is the file's end) counts as one.
// `to` itself when none is known there.
std::size_t firstLineStart(const char* base, std::size_t from, std::size_t to, bool toIsEnd) {
    for (std::size_t j = std::max<std::size_t>(from, 1); j < to; ++j) {
        const char before = base[j - 1];
        if (before == '\n' || (before == '\r' && base[j] != '\n')) return j;
    }
    return toIsEnd ? to : kNoLineStart;
}

// Which of the texts a line holds, the line cut at kLongestLine.
std::uint32_t textsInLine(const std::vector<FeedText>& texts, const char* first, const char* last) {
    std::uint32_t found = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const FeedText& t = texts[i];
        const std::size_t size = t.finder.text.size();
        bool holds = false;
        if (t.atLineStart)
            holds = static_cast<std::size_t>(last - first) >= size &&
                    findText(t.finder, first, first + size) == first;
        else
            holds = findText(t.finder, first, last) != nullptr;
        if (holds) found |= std::uint32_t{1} << i;
    }
    return found;
}

// Where the texts may next stand in [from, to): a place no line holding one
// of them begins after (every such line's text lies at or after it).
struct NextText {
    const std::vector<FeedText>& texts;
    const char* floor;
    std::vector<const char*> kept;  // each text's next place, or null when none
    bool together = false;
    const TextFinder* finders[kMostTextsTogether]{};
    bool startOnly[kMostTextsTogether]{};

    NextText(const std::vector<FeedText>& t, const char* f) : texts(t), floor(f) {
        together = texts.size() >= 2 && texts.size() <= kMostTextsTogether && sweepsTogether();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            together = together && texts[i].finder.textCase == TextCase::Exact &&
                       texts[i].finder.text.size() >= 2;
            if (i < kMostTextsTogether) {
                finders[i] = &texts[i].finder;
                startOnly[i] = texts[i].atLineStart;
            }
        }
        kept.assign(texts.size(), nullptr);
    }

    const char* find(const char* from, const char* to) {
        if (together) {
            std::size_t which = 0;
            return findFirstOf(finders, startOnly, texts.size(), floor, from, to, which);
        }
        // Each text's next place is kept until passed; `to` when it has none.
        const char* best = to;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const char*& at = kept[i];
            if (at == nullptr || at < from) {
                const char* look = from;
                for (;;) {
                    at = findText(texts[i].finder, look, to);
                    if (at == nullptr) {
                        at = to;
                        break;
                    }
                    if (!texts[i].atLineStart || at == floor || isLineEndByte(at[-1])) break;
                    look = at + 1;
                }
            }
            best = std::min(best, at);
        }
        return best == to ? nullptr : best;
        return best;
    }
};

// Lists the lines that begin in [lo, hi) of the bytes and hold a text; the
// lines run on to end at most. False when there are more than `most`.
bool listLines(const std::vector<FeedText>& texts, const char* base, std::size_t lo, std::size_t hi,
               std::size_t end, std::size_t most, std::vector<ListedLine>& lines) {
    lines.clear();
    if (texts.empty()) return true;
    NextText next(texts, base);
    std::size_t pos = lo;
    while (pos < end) {
        const char* hit = next.find(base + pos, base + end);
        if (hit == nullptr) break;
        std::size_t start = static_cast<std::size_t>(hit - base);
        while (start > 0 && !isLineEndByte(base[start - 1])) --start;
        std::size_t lineEnd = static_cast<std::size_t>(hit - base);
        while (lineEnd < end && !isLineEndByte(base[lineEnd])) ++lineEnd;
        // A line begun before the range is the range before's to list.
        const bool ours = start >= lo && start < hi;
        if (ours) {
            const std::size_t cut = std::min(lineEnd, start + kLongestLine);
            if (const std::uint32_t found = textsInLine(texts, base + start, base + cut)) {
                if (lines.size() >= most) return false;
                lines.push_back({static_cast<std::uint32_t>(start), found,
                                 static_cast<std::uint32_t>(lineEnd - start)});
            }
        }
        pos = lineEnd + 1;
    }
    return true;
}

std::size_t slotBytes(const FeedSizes& sizes) {
    return sizes.rangeBytes + 1 + kFirstOverhang;
}

constexpr std::size_t kNoSlot = ~std::size_t{0};

// A slot of the feed other than `slot` that no range is in, holding a buffer
// of `need` bytes: the range of `slot` may be read into that buffer rather
// than into a new one.
std::size_t spareSlot(const RangeFeed& feed, std::size_t slot, std::size_t need) {
    for (std::size_t s = 0; s < feed.slots.size(); ++s)
        if (s != slot && feed.slotStates[s] == RangeFeed::SlotState::Free &&
            feed.slots[s].bytes.capacity() >= need)
            return s;
    return kNoSlot;
}

constexpr std::size_t kNoRange = ~std::size_t{0};

// The first range after the one the reader takes next that nobody has begun
// and that may be read into its slot now; kNoRange when none. The reader's
// next range is left to the reader: a helper that began it would only make
// the reader wait for what it was about to read itself.
std::size_t rangeToRead(const FeedBoard& board, const RangeFeed& feed) {
    if (feed.cancelled) return kNoRange;
    const std::size_t end = std::min(feed.rangeCount, feed.nextToTake + feed.slots.size());
    const std::size_t need = slotBytes(board.sizes);
    for (std::size_t k = feed.nextToTake + 1; k < end; ++k) {
        const std::size_t slot = k % feed.slots.size();
        if (feed.slotStates[slot] != RangeFeed::SlotState::Free) continue;
        const std::size_t have = feed.slots[slot].bytes.capacity();
        if (have >= need || board.heldBytes + need - have <= board.sizes.mostBoardBytes ||
            spareSlot(feed, slot, need) != kNoSlot)
            return k;
        return kNoRange;
    }
    return kNoRange;
}

// The ranges after the reader's next that nobody has begun.
std::size_t rangesNotBegun(const RangeFeed& feed) {
    const std::size_t end = std::min(feed.rangeCount, feed.nextToTake + feed.slots.size());
    std::size_t count = 0;
    for (std::size_t k = feed.nextToTake + 1; k < end; ++k)
        if (feed.slotStates[k % feed.slots.size()] == RangeFeed::SlotState::Free) ++count;
    return count;
}

}  // namespace

void readRange(HostFile file, std::uint64_t first, std::uint64_t length, std::size_t rangeBytes,
               const std::vector<FeedText>& texts, std::size_t k, FeedRange& into,
               Listing listing) {
    const std::uint64_t a = first + static_cast<std::uint64_t>(k) * rangeBytes;
    const std::uint64_t b = std::min<std::uint64_t>(a + rangeBytes, length);
    const std::uint64_t offset = a == 0 ? 0 : a - 1;
    into.offset = offset;
    into.size = 0;
    into.lines.clear();
    into.listed = false;
    into.readErrno = 0;
    into.whole = true;
    // The range and a little more, then more again, twice as much each time,
    // until the bytes hold the first line start after the range.
    std::size_t overhang = std::min(kFirstOverhang, std::max<std::size_t>(rangeBytes, 64));
    const std::uint64_t mostTo = std::min<std::uint64_t>(b + kMostOverhang, length);
    std::uint64_t readTo = std::min<std::uint64_t>(b + overhang, mostTo);
    if (!readSpan(file, offset, readTo, into.bytes, 0, into.readErrno)) {
        into.whole = false;
        return;
    }
    const std::size_t lo = static_cast<std::size_t>(a - offset);
    const std::size_t hi = static_cast<std::size_t>(b - offset);
    std::size_t end = firstLineStart(into.bytes.data(), hi,
                                     static_cast<std::size_t>(readTo - offset), readTo == length);
    while (end == kNoLineStart && readTo < mostTo) {
        overhang *= 2;
        const std::uint64_t more = std::min<std::uint64_t>(b + overhang, mostTo);
        if (!readSpan(file, readTo, more, into.bytes, static_cast<std::size_t>(readTo - offset),
                      into.readErrno)) {
            into.whole = false;
            return;
        }
        // A line start is looked for again from the byte before the new ones:
        // a CR there is known now to be followed, or not, by an LF.
        const std::size_t from = std::max(hi, static_cast<std::size_t>(readTo - offset));
        readTo = more;
        end = firstLineStart(into.bytes.data(), from, static_cast<std::size_t>(readTo - offset),
                             readTo == length);
    }
    if (end == kNoLineStart) end = static_cast<std::size_t>(readTo - offset);
    const char* base = into.bytes.data();
    into.size = end;
    if (listing == Listing::None) return;
    into.listed =
        listLines(texts, base, lo, hi, end,
                  std::max<std::size_t>(rangeBytes / kBytesPerListedLine, 64), into.lines);
    if (!into.listed) into.lines.clear();
}

std::shared_ptr<FeedBoard> openFeedBoard(FeedSizes sizes) {
    auto board = std::make_shared<FeedBoard>();
    board->sizes = sizes;
    if (board->sizes.window < 1) board->sizes.window = 1;
    return board;
}

void closeFeedBoard(FeedBoard& board) {
    std::lock_guard lock(board.mutex);
    board.closed = true;
    board.work.notify_all();
}

void helpFeeds(FeedBoard& board) {
    std::unique_lock lock(board.mutex);
    for (;;) {
        std::shared_ptr<RangeFeed> feed;
        std::size_t k = kNoRange;
        auto found = [&] {
            if (board.closed) return true;
            if (board.helping >= board.sizes.mostHelpers) return false;
            for (const auto& f : board.feeds) {
                k = rangeToRead(board, *f);
                if (k != kNoRange) {
                    feed = f;
                    return true;
                }
            }
            return false;
        };
        while (!found()) {
            board.waiting.fetch_add(1, std::memory_order_relaxed);
            board.work.wait(lock);
            board.waiting.fetch_sub(1, std::memory_order_relaxed);
        }
        if (board.closed) return;
        const std::size_t slot = k % feed->slots.size();
        FeedRange& range = feed->slots[slot];
        const std::size_t need = slotBytes(board.sizes);
        if (range.bytes.capacity() < need &&
            board.heldBytes + need - range.bytes.capacity() > board.sizes.mostBoardBytes)
            std::swap(range.bytes, feed->slots[spareSlot(*feed, slot, need)].bytes);
        const std::size_t had = range.bytes.capacity();
        range.bytes.reserve(need);
        board.heldBytes += range.bytes.capacity() - had;
        const std::size_t reserved = range.bytes.capacity();
        feed->slotStates[slot] = RangeFeed::SlotState::Reading;
        ++feed->reading;
        ++board.helping;
        lock.unlock();
        readRange(feed->file, feed->first, feed->length, board.sizes.rangeBytes, feed->texts, k,
                  range);
        lock.lock();
        board.heldBytes += range.bytes.capacity() - reserved;  // a range with a long last line
        feed->slotStates[slot] = RangeFeed::SlotState::Ready;
        --feed->reading;
        if (board.helping-- == board.sizes.mostHelpers) board.work.notify_one();
        feed->read.notify_all();  // its reader, waiting for the range or to end the feed
    }
}

std::uint64_t reserveFeedId(FeedBoard& board, std::uint64_t logLength) {
    std::lock_guard lock(board.mutex);
    board.logBytes += logLength;
    return ++board.lastFeedId;
}

bool feedWanted(const FeedBoard& board) {
    return board.sizes.start == FeedSizes::Start::AtOnce ||
           board.waiting.load(std::memory_order_relaxed) > 0;
}

namespace {

// Whether one more feed may begin, of a log with `left` bytes to read: each
// feed begun once a helper waited has a waiting helper of its own (more would
// each be read alone by its reader, the board's work spread thin), and a log
// with less left than half a thread's share of the logs ends soon enough
// alone (its feed would cost its reader more than the help gives).
bool roomForFeed(const FeedBoard& board, std::uint64_t left) {
    if (board.sizes.start == FeedSizes::Start::AtOnce) return true;
    const std::uint64_t threads = board.sizes.mostHelpers + 1;
    return board.feeds.size() < board.waiting.load(std::memory_order_relaxed) &&
           left >= board.logBytes / (2 * threads);
}

}  // namespace

std::shared_ptr<RangeFeed> startFeed(const std::shared_ptr<FeedBoard>& board, HostFile file,
                                     std::vector<FeedText> texts, std::uint64_t id,
                                     std::uint64_t first) {
    if (!board || file == kNoHostFile || texts.size() > kMostFeedTexts) return nullptr;
    std::uint64_t length = 0;
    if (hostio::lengthOf(file, length) != 0 || length <= first) return nullptr;
    std::lock_guard lock(board->mutex);
    if (board->closed || length - first < board->sizes.feedFrom ||
        !roomForFeed(*board, length - first))
        return nullptr;
    auto feed = std::make_shared<RangeFeed>();
    feed->board = board;
    feed->id = id;
    feed->file = file;
    feed->first = first;
    feed->length = length;
    const std::size_t range = board->sizes.rangeBytes;
    feed->rangeCount = static_cast<std::size_t>((length - first + range - 1) / range);
    feed->texts = std::move(texts);
    feed->slots.resize(board->sizes.window);
    feed->slotStates.assign(board->sizes.window, RangeFeed::SlotState::Free);
    board->feeds.push_back(feed);
    ++board->feedsBegun;
    board->work.notify_all();
    return feed;
}

bool takeRange(RangeFeed& feed, FeedRange& taken) {
    FeedBoard& board = *feed.board;
    std::unique_lock lock(board.mutex);
    const std::size_t k = feed.nextToTake;
    if (k >= feed.rangeCount) return false;
    if (feed.slotStates[k % feed.slots.size()] == RangeFeed::SlotState::Free) {
        // Nobody has begun it: read here, into the reader's own buffer, and
        // searched by the reader as it reads it (a list made first would
        // only add a sweep on this thread).
        lock.unlock();
        readRange(feed.file, feed.first, feed.length, board.sizes.rangeBytes, feed.texts, k, taken,
                  Listing::None);
        lock.lock();
    } else {
        const std::size_t slot = k % feed.slots.size();
        feed.read.wait(lock, [&] { return feed.slotStates[slot] == RangeFeed::SlotState::Ready; });
        FeedRange& ready = feed.slots[slot];
        // The range's buffer is the reader's now, and the reader's spare the slot's.
        board.heldBytes -= std::min(board.heldBytes, ready.bytes.capacity());
        std::swap(ready, taken);
        board.heldBytes += ready.bytes.capacity();
        feed.slotStates[slot] = RangeFeed::SlotState::Free;
    }
    ++feed.nextToTake;
    // More ranges may be begun. The helpers asleep are woken only once a
    // third of the feed's window may, each then reading one: a wake for
    // every range taken would cost the reader a system call a range.
    if (rangesNotBegun(feed) >= std::max<std::size_t>(feed.slots.size() / 3, 1))
        board.work.notify_all();
    return true;
}

void endFeed(RangeFeed& feed) {
    FeedBoard& board = *feed.board;
    std::unique_lock lock(board.mutex);
    feed.cancelled = true;
    feed.read.wait(lock, [&] { return feed.reading == 0; });
    for (FeedRange& slot : feed.slots)
        board.heldBytes -= std::min(board.heldBytes, slot.bytes.capacity());
    auto& feeds = board.feeds;
    feeds.erase(
        std::remove_if(feeds.begin(), feeds.end(),
                       [&](const std::shared_ptr<RangeFeed>& f) { return f.get() == &feed; }),
        feeds.end());
    std::vector<FeedRange> freed;
    freed.swap(feed.slots);
    board.work.notify_all();  // the memory it held may let another feed read ahead
    lock.unlock();
}

}  // namespace kestral::platform
