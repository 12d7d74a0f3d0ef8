#pragma once
// A file the host refused, named both ways with the host's reason.
#include <string>
#include <string_view>

#include "platform/dos/dos_path.h"
#include "platform/dos/host_state.h"
#include "shared/file_failure.h"

namespace kestral::platform {

// A file the host refused, named both ways with the host's reason: a path
// that could not be resolved (the folder that stopped it named), or an error
// code on the host path (detail, when given, follows the host's words).
FileFailure failureOfPath(const DriveMap& drives, std::string_view dosName, const HostPath& host);
FileFailure failureOfError(std::string_view dosName, const std::string& hostName, int err,
                           std::string_view detail = {});

}  // namespace kestral::platform
