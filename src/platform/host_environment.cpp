// The host's working directory and environment variables, as the host gives them.
#include <cstdlib>

#include "platform/host.h"
#include "platform/host_io.h"

namespace kestral::platform {

std::string hostWorkingDirectory() {
    return hostio::workingDirectory().value_or(std::string());
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace kestral::platform
