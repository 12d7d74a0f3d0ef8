#pragma once
#include <cstdint>

namespace kestral {

// The mail tool that wrote a hub's log. The values are those the
// configuration has always used; 7 is never given.
enum class LogType : std::int16_t {
    None = 0,
    Tnet = 1,
    Wildmail = 2,
    Platinum = 3,  // Platinum Xpress
    Viamail = 4,
    Gomail = 5,
    Wcuucp = 6,
    Wcgate = 8,  // wcGATE and wcECHO

};

}  // namespace kestral
