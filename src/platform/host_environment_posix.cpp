// The host's working directory and environment variables, as read.
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/host.h"

namespace kestral::platform {

std::string hostWorkingDirectory() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return {};
    return buffer;
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace kestral::platform
