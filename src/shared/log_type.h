#pragma once
#include <cstdint>
#include <string_view>

namespace kestral {

// The mail tool that wrote a hub's log. The values are those the
// configuration has always used; 7 is never given.
enum class LogType : std::int16_t {
    None = 0,
    Tnet = 1,
    Wildmail = 2,
    PlatinumXpress = 3,
    ViaMail = 4,
    GoMail = 5,
    WcUucp = 6,
    WcGateEcho = 8,
};

// The tool's name as sysops write it.
constexpr std::string_view toolName(LogType type) {
    switch (type) {
        case LogType::Tnet:
            return "TNET";
        case LogType::Wildmail:
            return "WILDMail";
        case LogType::PlatinumXpress:
            return "Platinum Xpress";
        case LogType::ViaMail:
            return "ViaMail";
        case LogType::GoMail:
            return "GOMail";
        case LogType::WcUucp:
            return "wcUUCP";
        case LogType::WcGateEcho:
            return "wcGATE/wcECHO";
        case LogType::None:
            break;
    }
    return "no log type";
}

}  // namespace kestral
