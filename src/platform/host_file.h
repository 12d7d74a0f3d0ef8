#pragma once
// A file the host has open, as the platform's own code holds it: a descriptor
// on one host, a handle on another, never looked into outside the platform.
#include <cstdint>

namespace kestral::platform {

using HostFile = std::intptr_t;
inline constexpr HostFile kNoHostFile = -1;

}  // namespace kestral::platform
