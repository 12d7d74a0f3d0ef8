#pragma once
// The drive map in words, for the notes and the configuration test.
#include <cstddef>
#include <string>

#include "platform/dos/host_state.h"

namespace kestral::driver {

// "drive C is /srv/bbs (KESTRAL_DRIVES)", "drive C is / (the default, KESTRAL_DRIVES
// is not set)", "drive D is not mapped"; on a host with drive letters of its
// own "drive D is D:\ (the host's own drive)", "there is no drive Q:".
std::string driveInWords(const platform::DriveMap& drives, char letter);

// "none of the 9 logs was found", "the one log was not found".
std::string noLogFoundWords(std::size_t hubCount);

}  // namespace kestral::driver
