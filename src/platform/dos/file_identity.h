#pragma once
// Which host file a DOS name stands for, told apart from every other file.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/dos/host_state.h"

namespace kestral::platform {

// The host file a DOS name stands for, told apart from every other file
// (another name of the same file, a link to it, gives the same identity);
// nullopt when there is no such file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> identityOf(const DriveMap& drives, std::string_view dosName);

}  // namespace kestral::platform
