#pragma once
// The two-digit years of the mail tools' logs and the century window that
// orders them: 96 to 99 are 1996 to 1999, 00 to 95 are 2000 to 2095.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestral {

constexpr int kFirstYearOfWindow = 96;

// The four-digit year of a two-digit one (0 to 99).
constexpr int fullYear(int yy) {
    return yy >= kFirstYearOfWindow ? 1900 + yy : 2000 + yy;
}

// A yymmdd value as a number that orders across the century: 96-04-15 gives
// 19960415, 05-04-15 gives 20050415.
constexpr std::int32_t centuryOrdered(std::int32_t yymmdd) {
    return fullYear(yymmdd / 10000) * 10000 + yymmdd % 10000;
}

// True for a value 0 to 999999 whose month is 01-12 and day 01-31.
constexpr bool isRealYymmdd(std::int32_t value) {
    if (value < 0 || value > 999999) return false;
    const int month = (value / 100) % 100;
    const int day = value % 100;
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The date a last-transfer text (yymmddhh:mm) begins with: its first six
// characters as yymmdd, when they are digits and a real date.
constexpr std::optional<std::int32_t> leadingYymmdd(std::string_view text) {
    if (text.size() < 6) return std::nullopt;
    std::int32_t date = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        date = date * 10 + (text[i] - '0');
    }
    if (!isRealYymmdd(date)) return std::nullopt;
    return date;
}

}  // namespace kestral
