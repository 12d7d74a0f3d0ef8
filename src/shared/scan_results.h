#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestral {

// One TrafficTable cell. Both counters are 32-bit so a busy conference never
// wraps negative and drops out of the summary.
struct TrafficCell {
    std::int32_t in = 0;
    std::int32_t out = 0;
};

// Which rows a traffic table holds: all of them, or only those counted into
// (a scan made ahead of its turn on a BBS of many conferences).
enum class TrafficRows { Whole, CountedInto };

// Rows 0 to the maximum conference number, columns 1 to 4 (stored 0 to 3);
// a table of TrafficRows::CountedInto keeps at most mostSparseRows rows, in
// sparseRows, and nothing in rows: each row with its conference, in the order
// they were first counted into, and for each conference 0 to the maximum the
// place of its row there plus one in sparseRowOf (0: none yet), so that a
// count finds its row as fast as in a whole table.
struct TrafficTable {
    std::int32_t maxConference = 0;
    std::vector<std::array<TrafficCell, 4>> rows;
    TrafficRows kept = TrafficRows::Whole;
    std::size_t mostSparseRows = 0;
    std::vector<std::pair<std::int32_t, std::array<TrafficCell, 4>>> sparseRows;
    std::vector<std::uint16_t> sparseRowOf;
};

struct DailyTotal {
    std::int32_t in = 0;
    std::int32_t out = 0;
};

// Which tool's sent-mail sections are still to be read from its first log.
// The mail-tool table names each tool's flag; the traffic pass sets them all.
struct FirstLogFlags {
    bool gomail = false;
    bool wildmail = false;
    bool platinum = false;
    bool viamail = false;

    bool operator==(const FirstLogFlags&) const = default;
};

// A value one hub's traffic scan leaves for the next: the current conference
// and the column. A scan made on a worker ahead of its turn starts with the
// value unknown and keeps whether it read the value before setting it; only a
// scan that never did counts the same whatever the hubs before it left.
template <typename T>
struct CarriedValue {
    T value{};
    bool known = true;
    mutable bool readWhileUnknown = false;

    CarriedValue& operator=(T newValue) {
        value = newValue;
        known = true;
        return *this;
    }
    operator T() const {
        if (!known) readWhileUnknown = true;
        return value;
    }
};

// The results of the two log passes, read by the bulletin writers.
// Arrays indexed 0..3 stand for columns 1..4.
struct ScanResults {
    TrafficTable traffic;
    std::array<std::int32_t, 4> latestDates{};  // yymmdd, descending, 0 = empty
    std::array<std::string, 4> columnDate;      // first form digits, then mm-dd-yy
    std::array<DailyTotal, 4> dailyTotals{};
    // Each hub's own share of the daily totals, in configuration order: what
    // the totals grew by while its log was scanned.
    std::vector<std::array<DailyTotal, 4>> hubTotals;
    std::array<std::int32_t, 4> autoResponseCounts{};
    std::array<std::int32_t, 4> forwardedCounts{};
    bool autoResponseSeen = false;
    bool forwardedSeen = false;
    FirstLogFlags firstLog;
    // A count beyond 2,147,483,647, or a counter or total that would have passed
    // it, was held at that value since the flag was last cleared.
    bool countHeld = false;
    CarriedValue<std::int16_t> currentConference;
    CarriedValue<int> column;  // 1..4 once a run's start line was accepted, 0 before
    // A count was negative or a counter was held at a 32-bit end: the sums
    // then depend on the order the counts came in.
    bool countsNeedOrder = false;
};

}  // namespace kestral
