// The command line on Windows: read as the wide text the console passed, each
// character turned into its code page 437 byte, so that a name with U
// diaeresis reaches the program as the byte 0x9A whatever the ANSI code page;
// files opened through the wide API by the same names.
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "platform/command_line_texts.h"
#include "platform/win32/wide_name_win32.h"
#include "shared/cp437.h"

namespace kestral::platform {

std::vector<std::string> commandArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(detail::cp437Name(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::FILE* openArgumentFile(const std::string& name) {
    return _wfopen(detail::wideName(name).c_str(), L"rb");
}

std::string argumentAsUtf8(const std::string& argument) {
    std::string text;
    for (char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += cp437Utf8(byte);
        }
    }
    return text;
}

}  // namespace kestral::platform
