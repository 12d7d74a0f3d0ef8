// Text files opened by DOS name for reading line by line.
#include <cerrno>

#include "platform/host.h"
#include "platform/host_io.h"
#include "shared/run_stop.h"

namespace kestral::platform {

void openText(const DriveMap& drives, std::string_view dosName, LineReader& reader) {
    HostPath host = resolveExisting(drives, dosName);
    if (host.fault != PathFault::None) stopWithError(errorNumberOfFault(host.fault));
    int err = openLines(reader, host.path);
    if (err != 0) stopWithError(errorNumberOfErrno(err));
    // A folder opens for reading on the host but holds no lines.
    if (hostio::isFolder(reader.file)) {
        closeLines(reader);
        stopWithError(errorNumberOfErrno(EISDIR));
    }
}

}  // namespace kestral::platform
