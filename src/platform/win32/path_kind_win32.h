#pragma once
// The names Windows keeps for its devices.
#include <string_view>

namespace kestral::platform::detail {

// Whether the last component of a host path is a name Windows keeps for a
// device in every folder (NUL, CON, COM1, "nul.txt").
bool isDeviceName(std::string_view hostPath);

}  // namespace kestral::platform::detail
