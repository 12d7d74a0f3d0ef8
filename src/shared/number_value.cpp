#include "shared/number_value.h"
#include "shared/text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace kestral {

namespace {
bool isSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The next character that is not a blank, tab, LF or CR, or 0 at the end.
char peek(std::string_view text, std::size_t& i) {
    while (i < text.size() && isSkipped(text[i])) ++i;
    return i < text.size() ? text[i] : '\0';
}

// Appends the digits from i on to out (the skipped characters passed over);
// true when there was at least one.
bool appendDigits(std::string_view text, std::size_t& i, std::string& out) {
    bool any = false;
    while (isDigit(peek(text, i))) {
        out += text[i++];
        any = true;
    }
    return any;
}

// A whole number of at most 15 digits (its sign and skipped characters
// allowed) is exactly the integer its digits make, which is what the
// conversion below would give for it: most numbers of a log are such, and
// read here without it. Anything else (a decimal point, an exponent, more
// digits) is left to the conversion.
constexpr int kExactDigits = 15;

std::optional<double> wholeNumber(std::string_view text, std::size_t i) {
    const char sign = peek(text, i);
    if (sign == '+' || sign == '-') ++i;
    std::int64_t value = 0;
    int digits = 0;
    while (isDigit(peek(text, i))) {
        if (++digits > kExactDigits) return std::nullopt;
        value = value * 10 + (text[i++] - '0');
    }
    if (digits == 0) return std::nullopt;
    const char next = peek(text, i);
    if (next == '.' || next == 'E' || next == 'e' || next == 'D' || next == 'd')
        return std::nullopt;
    const double magnitude = static_cast<double>(value);
    return sign == '-' ? -magnitude : magnitude;
}

double radixValue(std::string_view text, std::size_t i, int radix) {
    double value = 0;
    for (;;) {
        char c = peek(text, i);
        int digit;
        if (isDigit(c))
            digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        if (digit >= radix) break;
        value = value * radix + digit;
        ++i;
    }
    return value;
}
}  // namespace

double numberValue(std::string_view text) {
    std::size_t i = 0;
    char c = peek(text, i);
    if (c == '&') {
        ++i;
        char kind = peek(text, i);
        if (kind == 'H' || kind == 'h') return radixValue(text, i + 1, 16);
        if (kind == 'O' || kind == 'o') return radixValue(text, i + 1, 8);
        return 0;
    }
    if (const std::optional<double> whole = wholeNumber(text, i)) return *whole;
    // Gather the number's characters without the skipped ones, then convert.
    std::string number;
    if (c == '+' || c == '-') {
        number += c;
        ++i;
    }
    bool digits = appendDigits(text, i, number);
    if (peek(text, i) == '.') {
        number += '.';
        ++i;
        if (appendDigits(text, i, number)) digits = true;
    }
    if (!digits) return 0;
    // A D exponent (double precision) counts as an E one, as &H and &O read
    // hexadecimal and octal above: kept on purpose, so that every value reads
    // as it always has.
    char e = peek(text, i);
    if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
        std::size_t j = i + 1;
        std::string exponent = "e";
        char s = peek(text, j);
        if (s == '+' || s == '-') {
            exponent += s;
            ++j;
        }
        if (appendDigits(text, j, exponent)) number += exponent;
    }
    return std::strtod(number.c_str(), nullptr);
}

std::int32_t roundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    double r = std::nearbyint(value);  // the default rounding mode takes halves to even
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

}  // namespace kestral
