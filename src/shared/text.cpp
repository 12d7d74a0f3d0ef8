/*
 * Small text helpers that work byte by byte, without a locale. The trims return views into the
 * caller's characters, which must outlive the result; the other text helpers build new strings.
 */
#include "shared/text.h"

namespace kestral {

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upperAscii(c);
    return out;
}

bool hasControlBytes(std::string_view text) {
    // Plain char may be signed: without the cast, code page 437 bytes from 128 up would be
    // negative and count as control bytes.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 32) return true;
    return false;
}

std::string_view trimLeading(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return text.substr(i);
}

std::string_view trimTrailing(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

std::string_view trimBlanks(std::string_view text) {
    return trimTrailing(trimLeading(text));
}

std::string directoryPrefix(std::string_view directory, char currentDrive) {
    std::string dir = upperAscii(directory);
    // DOS takes "/" for "\" (a PATH of C:/BBS is C:\BBS): the prefix uses "\".
    for (char& c : dir)
        if (c == '/') c = '\\';
    // A bare drive ("C:" in a PATH) stands for its root.
    if (dir.size() == 2 && dir[1] == ':') dir += '\\';
    bool hasDrive = dir.size() >= 3 && dir[1] == ':' && dir[2] == '\\';
    // With current drive C, "BBS" and "\BBS" both become "C:\BBS"; the blank text becomes "C:\".
    if (!hasDrive) {
        std::string front;
        front += upperAscii(currentDrive);
        front += ':';
        if (dir.empty() || dir[0] != '\\') front += '\\';
        dir = front + dir;
    }
    while (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
    dir += '\\';
    return dir;
}

std::string countedText(std::string_view record, std::size_t offset, std::size_t maxLength) {
    if (offset >= record.size()) return {};
    std::size_t length = static_cast<unsigned char>(record[offset]);
    if (length == 0 || length > maxLength) return {};
    // substr stops at the record's end, so a field cut short gives the characters that are there.
    return std::string(record.substr(offset + 1, length));
}

}  // namespace kestral
