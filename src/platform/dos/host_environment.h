#pragma once
// What the host's environment tells: the working directory, the variables.
#include <optional>
#include <string>
#include <string_view>

namespace kestral::platform {

// The host's working directory ("" when it cannot be read), as a message
// shows it.
std::string hostWorkingDirectory();

// A host path as a message shows it to the sysop (on Windows with "\").
std::string shownHostPath(std::string_view hostPath);

// Whether the user asks for no colours: NO_COLOR set to any value but "".
enum class ColourWish { Colours, NoColours };
ColourWish colourWishOfEnvironment();

// An environment variable as set (KESTRAL_DRIVES, WCHOME, PATH); nullopt when unset.
std::optional<std::string> environmentValue(const char* name);

}  // namespace kestral::platform
