#pragma once
#include <cstdint>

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

}  // namespace kestral
