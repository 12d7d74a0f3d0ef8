// Which host file a DOS name stands for, so that two names of one file are
// seen to be the same.
#include "platform/dos/file_identity.h"

#include "platform/dos/dos_path.h"
#include "platform/dos/host_state.h"
#include "platform/host_io.h"

namespace kestral::platform {

std::optional<FileIdentity> identityOf(const DriveMap& drives, std::string_view dosName) {
    if (dosName.empty()) return std::nullopt;
    const HostPath host = resolveExisting(drives, dosName);
    if (host.fault != PathFault::None) return std::nullopt;
    const auto identity = hostio::identity(host.path);
    if (!identity) return std::nullopt;
    return FileIdentity{identity->device, identity->file};
}

}  // namespace kestral::platform
