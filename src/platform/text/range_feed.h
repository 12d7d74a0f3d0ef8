#pragma once
// One large log read by several threads at once. The log is cut into ranges
// of equal size; idle workers read a range ahead of the reader, find in it
// every line that holds one of the scan's filter texts, and leave the bytes
// and that list for the reader, which takes the ranges in order and goes
// from listed line to listed line instead of searching. The lines a reader
// gives are the same either way: a range's list names each line that begins
// in it and holds a text (at the line's start for a text that must stand
// there, within the first kLongestLine bytes), and a range's bytes run on to
// the next line start after it, so that each line it lists is whole.
//
// Helpers share nothing with the reader but the feed's ranges, each handed
// over under the board's lock. Memory is bounded: a feed keeps at most
// `window` ranges, and the ranges read ahead on the whole board hold at most
// mostBoardBytes.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/host_file.h"
#include "platform/text/read_buffer.h"
#include "platform/text/text_finder.h"

namespace kestral::platform {

// A text the ranges are searched for, as a scan's line filter has it.
struct FeedText {
    TextFinder finder;
    bool atLineStart = false;
};

// A feed looks for at most this many texts, one bit each in a listed line.
inline constexpr std::size_t kMostFeedTexts = 32;

// A line that begins in a range and holds one of the feed's texts: where it
// begins in the range's bytes, which texts it holds, and where it ends.
struct ListedLine {
    std::uint32_t at = 0;
    std::uint32_t texts = 0;
    // Its bytes before the CR or LF that ends it (or before the end of the
    // range's bytes, when none does there).
    std::uint32_t length = 0;
};

// One range as read: the file's bytes from `offset` (the byte before the
// range's first, where it has one), up to the first line start after the
// range (`size` of them); the lines listed, unless there were too many to
// list.
struct FeedRange {
    ReadBuffer bytes;
    std::uint64_t offset = 0;
    std::size_t size = 0;
    std::vector<ListedLine> lines;
    bool listed = false;
    // The read failed (its errno) or the file ended before the range did:
    // the reader reads on by itself from where it stands, and meets it.
    int readErrno = 0;
    bool whole = true;
};

// What a board's helpers need to know of the ranges and what they may hold.
struct FeedSizes {
    std::size_t rangeBytes = 128 * 1024;
    // A log is fed only from this length on: a shorter one is read faster alone.
    std::uint64_t feedFrom = 8 * 128 * 1024;
    // Ranges one feed keeps read ahead of its reader, at most.
    std::size_t window = 8;
    // Bytes of ranges read ahead on the whole board, at most.
    std::size_t mostBoardBytes = 2u << 20;
    // Helpers reading at once, at most.
    std::size_t mostHelpers = 64;
    // When a scan's feed begins: once a helper waits for work (before, the
    // reader reads alone, at no cost of the feed's), or at once (tests).
    enum class Start { WhenHelperWaits, AtOnce };
    Start start = Start::WhenHelperWaits;
};

struct RangeFeed;

// The feeds of one pass and the workers that help them.
struct FeedBoard {
    std::mutex mutex;
    std::condition_variable work;  // a range may be begun, or the board closed
    FeedSizes sizes;
    std::vector<std::shared_ptr<RangeFeed>> feeds;  // those that may take help
    std::size_t heldBytes = 0;  // the buffers of ranges read ahead, on every feed
    std::size_t helping = 0;    // helpers reading a range now
    // Helpers asleep for want of a range: read without the lock by readers
    // deciding whether to begin a feed.
    std::atomic<std::size_t> waiting{0};
    bool closed = false;
    std::uint64_t lastFeedId = 0;
    std::size_t feedsBegun = 0;
    // The lengths of the logs whose scans may be fed, added up: a feed
    // begun once a helper waits is worth its cost only for a log with more
    // left than a share of them (see startFeed).
    std::uint64_t logBytes = 0;
};

struct RangeFeed {
    std::shared_ptr<FeedBoard> board;
    std::uint64_t id = 0;  // tells a filter which feed its texts were given to
    HostFile file = kNoHostFile;
    std::uint64_t first = 0;   // where its first range begins: where the reader stood
    std::uint64_t length = 0;  // the file's length when the feed began
    std::size_t rangeCount = 0;
    std::vector<FeedText> texts;
    // Under the board's lock: range k, read ahead, waits in slot k % window;
    // a free slot within the window is a range nobody has begun.
    enum class SlotState : std::uint8_t { Free, Reading, Ready };
    std::vector<FeedRange> slots;
    std::vector<SlotState> slotStates;
    std::size_t nextToTake = 0;  // the range the reader takes next
    std::size_t reading = 0;     // helpers at work on it
    bool cancelled = false;
    std::condition_variable read;  // a helper has read one of its ranges
};

// A board for a pass; its helpers are the workers that call helpFeeds.
std::shared_ptr<FeedBoard> openFeedBoard(FeedSizes sizes = {});

// Ends the board: no feed is helped from now on, and the helpers return once
// the ranges they are reading are read.
void closeFeedBoard(FeedBoard& board);

// A worker with nothing else to do: reads ranges ahead for the board's feeds
// until the board is closed.
void helpFeeds(FeedBoard& board);

// A number for a feed yet to begin, that the filters of its texts carry; the
// log's length is counted in the board's logBytes.
std::uint64_t reserveFeedId(FeedBoard& board, std::uint64_t logLength);

// Whether a reader with texts for a feed begins it now (see FeedSizes::start).
bool feedWanted(const FeedBoard& board);

// A feed of an open file from `first` on, for a reader that has read every
// byte before it, searching for the texts; null when the board is closed,
// the rest of the file shorter than feedFrom, or its length not known. Begun
// once a helper waits, it also needs a waiting helper of its own, and more
// left to read than half of the logs' share of one thread.
std::shared_ptr<RangeFeed> startFeed(const std::shared_ptr<FeedBoard>& board, HostFile file,
                                     std::vector<FeedText> texts, std::uint64_t id,
                                     std::uint64_t first);

// The reader's next range: read ahead by a helper, or read now on the
// reader's own thread when none has begun it. `taken` comes with the
// reader's spare buffer (and list), which the feed keeps for a later range;
// false past the last range.
bool takeRange(RangeFeed& feed, FeedRange& taken);

// No more ranges for this feed: waits for the helpers reading its ranges,
// and frees what it held. The reader may then read the file by itself.
void endFeed(RangeFeed& feed);

// Reads range k of a file's ranges from `first` on into `into` and, with
// Listing::Lines, lists its
// lines: what the helpers do, and the reader, which searches a range it reads
// itself as it would any buffer (Listing::None). Given here for the tests.
enum class Listing { Lines, None };
void readRange(HostFile file, std::uint64_t first, std::uint64_t length, std::size_t rangeBytes,
               const std::vector<FeedText>& texts, std::size_t k, FeedRange& into,
               Listing listing = Listing::Lines);

}  // namespace kestral::platform
