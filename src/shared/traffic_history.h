#pragma once
// The traffic history: one CSV record a line, a header line first, sorted by
// date. Each night's run merges into it the counts of its column dates: the
// board's total, each hub's own traffic and each conference's, so that a
// month or a year of traffic can be drawn and opened in a spreadsheet.
//
//   date,kind,key,name,in,out
//   2026-12-19,total,,,212,97
//   2026-12-19,hub,C:\TNET\TNET.LOG,FidoNet,120,40
//   2026-12-19,conference,9,Sysops' Corner,33,12
//
// Dates are yyyy-mm-dd; a hub is keyed by its log's DOS name, a conference by
// its number; names are UTF-8, quoted as CSV quotes them when they hold a
// comma or a quote.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestral {

inline constexpr std::string_view kHistoryHeader = "date,kind,key,name,in,out";

enum class HistoryKind { Total, Hub, Conference };

struct HistoryRecord {
    std::int32_t date = 0;  // yyyymmdd
    HistoryKind kind = HistoryKind::Total;
    std::string key;   // the hub's log name, the conference number; empty for the total
    std::string name;  // UTF-8
    std::int64_t in = 0;
    std::int64_t out = 0;
};

// The record a history line holds; nullopt for a line that cannot be read
// (a field missing or too many, a date that is no date, a count that is no
// count, an unknown kind).
std::optional<HistoryRecord> parseHistoryLine(std::string_view line);

// The same into a record kept from line to line (its texts' room reused);
// false, the record left half filled, for a line that cannot be read.
bool readHistoryLine(std::string_view line, HistoryRecord& record);

// The line a record is written as, without its line end.
std::string historyLine(const HistoryRecord& record);

// yyyymmdd as a day number (days since 1970-01-01) and back.
std::int64_t dayNumber(std::int32_t date);
std::int32_t dateOfDay(std::int64_t day);

// "2026-12-19".
std::string isoDate(std::int32_t date);

}  // namespace kestral
