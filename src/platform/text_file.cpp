// Text files opened by DOS name for reading line by line.
#include <sys/stat.h>

#include <cerrno>

#include "console/run_end.h"
#include "platform/host.h"

namespace kestral::platform {

void openText(RunContext& ctx, std::string_view dosName, LineReader& reader) {
    HostPath host = resolveExisting(ctx, dosName);
    if (host.fault != PathFault::None) stopWithError(errorNumberOfFault(host.fault));
    int err = openLines(reader, host.path);
    if (err != 0) stopWithError(errorNumberOfErrno(err));
    // A folder opens for reading on the host but holds no lines.
    struct stat info;
    if (::fstat(reader.fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        closeLines(reader);
        stopWithError(errorNumberOfErrno(EISDIR));
    }
}

}  // namespace kestral::platform
