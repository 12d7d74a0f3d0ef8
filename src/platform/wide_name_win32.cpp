/*
 * Converts names between code page 437 bytes and wide characters, one unit at a time. The reverse
 * direction uses a map built by running the forward rule over all 256 byte values, so the two
 * directions cannot drift apart.
 */
#include "platform/host_win32.h"

#include <array>
#include <map>

#include "shared/cp437.h"

namespace kestral::platform::detail {

namespace {

wchar_t wideOfByte(unsigned char byte) {
    if (byte < 0x20) return static_cast<wchar_t>(byte);
    return static_cast<wchar_t>(cp437CodePoint(byte));
}

// UTF-16 code unit -> code page 437 byte, made once.
const std::map<wchar_t, char>& byteOfWide() {
    static const std::map<wchar_t, char> table = [] {
        std::map<wchar_t, char> made;
        // Later assignments overwrite earlier ones, so counting down lets the lowest byte win
        // wherever two bytes give the same character.
        for (int byte = 255; byte >= 0; --byte)
            made[wideOfByte(static_cast<unsigned char>(byte))] = static_cast<char>(byte);
        return made;
    }();
    return table;
}

}  // namespace

std::wstring wideName(std::string_view cp437) {
    std::wstring wide;
    wide.reserve(cp437.size());
    for (char c : cp437) wide += wideOfByte(static_cast<unsigned char>(c));
    return wide;
}

std::string cp437Name(std::wstring_view wide) {
    const auto& table = byteOfWide();
    std::string name;
    name.reserve(wide.size());
    for (wchar_t unit : wide) {
        // The lookup is per UTF-16 unit, so a character stored as a surrogate pair becomes two
        // question marks.
        auto found = table.find(unit);
        name += found == table.end() ? '?' : found->second;
    }
    return name;
}

}  // namespace kestral::platform::detail
