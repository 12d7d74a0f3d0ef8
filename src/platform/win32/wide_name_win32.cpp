#include "platform/win32/wide_name_win32.h"

#include <windows.h>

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
        for (int byte = 255; byte >= 0; --byte)
            made[wideOfByte(static_cast<unsigned char>(byte))] = static_cast<char>(byte);
        return made;
    }();
    return table;
}

}  // namespace

std::wstring wideName(std::string_view cp437) {
    return glyphForGlyph<std::wstring>(cp437, wideOfByte);
}

std::wstring widePath(std::string_view hostPath) {
    // CreateDirectoryW's limit, the lowest of the plain forms'.
    constexpr std::size_t kPlainFormLimit = MAX_PATH - 12;
    std::wstring wide = wideName(hostPath);
    if (wide.size() < kPlainFormLimit) return wide;
    // The long form takes the path as it is: only "\" separates, and nothing
    // resolves "." or "..", which the services' paths never hold.
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    if (wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\') return L"\\\\?\\" + wide;
    if (wide.starts_with(L"\\\\") && !wide.starts_with(L"\\\\?\\"))
        return L"\\\\?\\UNC\\" + wide.substr(2);
    return wide;
}

std::string cp437Name(std::wstring_view wide) {
    const auto& table = byteOfWide();
    std::string name;
    name.reserve(wide.size());
    for (wchar_t unit : wide) {
        auto found = table.find(unit);
        name += found == table.end() ? '?' : found->second;
    }
    return name;
}

}  // namespace kestral::platform::detail
