#pragma once
#include <string>
#include <string_view>

namespace kestral {

// A decimal digit "0" to "9" (no locale).
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Upper-cases a to z only; every other byte (code page 437) is left alone.
std::string upperAscii(std::string_view text);
char upperAscii(char c);

// Whether a text holds a byte below 32 (a NUL, a tab or another control byte).
bool hasControlBytes(std::string_view text);

std::string_view trimLeading(std::string_view text);   // blanks only
std::string_view trimTrailing(std::string_view text);  // blanks only
std::string_view trimBlanks(std::string_view text);

// length characters from 1-based position start; shorter, or empty, when the
// text ends first. A start of 0 is taken as 1.
inline std::string_view mid(std::string_view text, std::size_t start, std::size_t length) {
    if (start < 1) start = 1;
    if (start > text.size()) return {};
    return text.substr(start - 1, length);
}

// From 1-based position start to the end of the text.
inline std::string_view from(std::string_view text, std::size_t start) {
    return mid(text, start, std::string_view::npos);
}

// A directory text (current directory, WCHOME, a PATH entry) made into a file
// name prefix: upper-cased, "/" taken as "\", drive letter and ":\" put in
// front when missing (a bare "C:" gives "C:\"), ending in exactly one "\".
// currentDrive is the letter of the current drive.
std::string directoryPrefix(std::string_view directory, char currentDrive);

// A counted text field of a binary record: one length byte, then that many
// characters; a length of 0 or above maxLength gives an empty text.
std::string countedText(std::string_view record, std::size_t offset, std::size_t maxLength);

}  // namespace kestral
