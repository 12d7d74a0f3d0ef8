#include "shared/traffic_history.h"

#include "shared/text.h"

namespace kestral {

namespace {

std::string_view kindName(HistoryKind kind) {
    switch (kind) {
        case HistoryKind::Total:
            return "total";
        case HistoryKind::Hub:
            return "hub";
        case HistoryKind::Conference:
            return "conference";
    }
    return "";
}

std::optional<HistoryKind> kindOf(std::string_view text) {
    for (HistoryKind kind : {HistoryKind::Total, HistoryKind::Hub, HistoryKind::Conference})
        if (text == kindName(kind)) return kind;
    return std::nullopt;
}

// A field as CSV writes it: quoted, its quotes doubled, when it holds a comma,
// a quote or a line end.
void appendField(std::string& line, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        line += field;
        return;
    }
    line += '"';
    for (char c : field) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

// The next field of a CSV line from at, into field (its quotes undone); at
// moves past the field's comma. False when a quoted field is not closed or
// text follows its closing quote.
bool nextField(std::string_view line, std::size_t& at, std::string& field) {
    field.clear();
    if (at < line.size() && line[at] == '"') {
        ++at;
        while (true) {
            if (at >= line.size()) return false;
            const std::size_t quote = line.find('"', at);
            if (quote == std::string_view::npos) return false;
            field.append(line.substr(at, quote - at));
            at = quote + 1;
            if (at < line.size() && line[at] == '"') {
                field += '"';
                ++at;
                continue;
            }
            break;
        }
        if (at < line.size() && line[at] != ',') return false;
    } else {
        const std::size_t comma = line.find(',', at);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        field.append(line.substr(at, end - at));
        at = end;
    }
    if (at < line.size()) ++at;  // the comma
    return true;
}

// A field without quotes, as a view into the line; false for a quoted one or
// at the line's end.
bool plainField(std::string_view line, std::size_t& at, std::string_view& field) {
    if (at > line.size() || (at < line.size() && line[at] == '"')) return false;
    const std::size_t comma = line.find(',', at);
    const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
    field = line.substr(at, end - at);
    at = end + 1;
    return true;
}

// A count: decimal digits, a minus sign in front of a figure a damaged log
// drove below zero (the summary shows it so, and the history keeps it).
std::optional<std::int64_t> countOf(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// yyyy-mm-dd read as yyyymmdd; 0 for a text of another form or no real date.
std::int32_t dateOf(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return 0;
    std::int32_t value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) continue;
        if (!isDigit(text[i])) return 0;
        value = value * 10 + (text[i] - '0');
    }
    const int year = value / 10000, month = value / 100 % 100, day = value % 100;
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return 0;
    return value;
}

}  // namespace

bool readHistoryLine(std::string_view line, HistoryRecord& record) {
    std::size_t at = 0;
    std::string_view date, kind, in, out;
    if (!plainField(line, at, date) || !plainField(line, at, kind)) return false;
    record.date = dateOf(date);
    const auto kindRead = kindOf(kind);
    if (record.date == 0 || !kindRead) return false;
    record.kind = *kindRead;
    // The key and the name may be quoted; the counts never are.
    if (at > line.size() || !nextField(line, at, record.key) || at >= line.size() ||
        !nextField(line, at, record.name) || !plainField(line, at, in) ||
        !plainField(line, at, out) || at <= line.size())
        return false;
    const auto inRead = countOf(in);
    const auto outRead = countOf(out);
    if (!inRead || !outRead) return false;
    if (record.kind != HistoryKind::Total && record.key.empty()) return false;
    record.in = *inRead;
    record.out = *outRead;
    return true;
}

std::optional<HistoryRecord> parseHistoryLine(std::string_view line) {
    HistoryRecord record;
    if (!readHistoryLine(line, record)) return std::nullopt;
    return record;
}

std::string historyLine(const HistoryRecord& record) {
    std::string line = isoDate(record.date);
    line += ',';
    line += kindName(record.kind);
    line += ',';
    appendField(line, record.key);
    line += ',';
    appendField(line, record.name);
    line += ',' + std::to_string(record.in) + ',' + std::to_string(record.out);
    return line;
}

std::int64_t dayNumber(std::int32_t date) {
    // Days from the civil date, counted in 400-year eras from 0000-03-01.
    std::int64_t year = date / 10000;
    const int month = date / 100 % 100;
    const int day = date % 100;
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::int32_t dateOfDay(std::int64_t day) {
    day += 719468;
    const std::int64_t era = (day >= 0 ? day : day - 146096) / 146097;
    const std::int64_t dayOfEra = day - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t dayOfMonth = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return static_cast<std::int32_t>(year * 10000 + month * 100 + dayOfMonth);
}

std::string isoDate(std::int32_t date) {
    std::string text = std::to_string(date);
    if (text.size() < 8) text.insert(0, 8 - text.size(), '0');
    return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
}

}  // namespace kestral
