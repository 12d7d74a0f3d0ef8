// What stands at a host path on Windows.
#include "platform/win32/path_kind_win32.h"

#include <windows.h>

#include <cerrno>

#include "platform/path_kind.h"
#include "platform/win32/wide_name_win32.h"
#include "shared/text.h"

namespace kestral::platform {

namespace detail {

// Whether the last component is one of the names Windows keeps for its
// devices in every folder (NUL, CON, AUX, PRN, COM1 to COM9, LPT1 to LPT9,
// CONIN$, CONOUT$), whatever its extension and case: "C:\WC\nul.txt" is the
// null device too.
bool isDeviceName(std::string_view hostPath) {
    const std::size_t slash = hostPath.find_last_of("/\\:");
    std::string name =
        upperAscii(slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1));
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" || name == "CONIN$" ||
        name == "CONOUT$")
        return true;
    return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
           name[3] >= '1' && name[3] <= '9';
}

}  // namespace detail

PathKind pathKindAt(const std::string& hostPath) {
    if (detail::isDeviceName(hostPath)) return PathKind::DeviceName;
    const DWORD attributes = GetFileAttributesW(detail::widePath(hostPath).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Nothing;
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathKind::CharacterDevice;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // A link: what it leads to, or nothing.
        const HANDLE handle =
            CreateFileW(detail::widePath(hostPath).c_str(), 0,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return PathKind::DanglingLink;
        CloseHandle(handle);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::Folder;
    return PathKind::File;
}

std::string_view hostWordsOfError(int err) {
    if (err == EBUSY) return "in use by another program";  // ERROR_SHARING_VIOLATION
    return {};
}

}  // namespace kestral::platform
