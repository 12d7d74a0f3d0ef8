// The host's working directory and environment variables, as the host gives them.
#include "platform/dos/host_environment.h"

#include <cstdlib>

#include "platform/dos/dos_path.h"
#include "platform/host_io.h"

namespace kestral::platform {

std::string hostWorkingDirectory() {
    // A failed lookup turns into empty text here, so the caller never sees the reason.
    return shownHostPath(hostio::workingDirectory().value_or(std::string()));
}

std::string shownHostPath(std::string_view hostPath) {
    return hostio::shownPathForm(hostPath);
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    // Copied, since a later change to the environment may overwrite getenv's buffer; a variable
    // set to nothing gives "", not nullopt.
    return std::string(value);
}

ColourWish colourWishOfEnvironment() {
    const char* value = std::getenv("NO_COLOR");
    // The null test must precede value[0]; even NO_COLOR=0 gives NoColours.
    return value != nullptr && value[0] != '\0' ? ColourWish::NoColours : ColourWish::Colours;
}

}  // namespace kestral::platform
