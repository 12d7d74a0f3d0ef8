/*
 * Lays out the raw characters first, cut or padded to the fixed width, and then scans the name
 * from left to right to add blanks for its colour codes. One function does the work on the
 * caller's string, the other runs it on a new one.
 */
#include "bulletin/conference_name_field.h"

namespace kestral::bulletin {

namespace {

constexpr std::size_t kNameWidth = 25;
constexpr std::size_t kCodeLength = 4;  // "@0E@"

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool colourCodeAt(std::string_view name, std::size_t at) {
    // The length test comes first, so the reads up to at + 3 stay inside the name.
    return at + kCodeLength <= name.size() && name[at] == '@' && isHexDigit(name[at + 1]) &&
           isHexDigit(name[at + 2]) && name[at + 3] == '@';
}

}  // namespace

std::string conferenceNameField(std::string_view name) {
    std::string field;
    appendConferenceNameField(field, name);
    return field;
}

void appendConferenceNameField(std::string& out, std::string_view name) {
    const std::string_view shown = name.substr(0, kNameWidth);
    out += shown;
    // shown is never longer than kNameWidth, so this unsigned subtraction cannot wrap.
    out.append(kNameWidth - shown.size(), ' ');
    std::size_t at = 0;
    while (at < name.size()) {
        if (colourCodeAt(name, at)) {
            out.append(kCodeLength, ' ');
            at += kCodeLength;
        } else {
            ++at;
        }
    }
}

}  // namespace kestral::bulletin
