// Text files opened by DOS name for reading line by line.
#include <sys/stat.h>

#include <cerrno>

#include "console/run_end.h"
#include "platform/host.h"

namespace kestral::platform {

void openText(RunContext& ctx, std::string_view dosName, LineReader& reader) {
    HostPath host = resolveExisting(ctx, dosName);
    if (host.fault != PathFault::None)
        stopWithFileFailure(errorNumberOfFault(host.fault), failureOfPath(ctx, dosName, host));
    int err = openLines(reader, host.path);
    if (err != 0)
        stopWithFileFailure(errorNumberOfErrno(err), failureOfErrno(dosName, host.path, err));
    // A folder opens for reading on the host but holds no lines.
    struct stat info;
    if (::fstat(reader.fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        closeLines(reader);
        stopWithFileFailure(errorNumberOfErrno(EISDIR), failureOfErrno(dosName, host.path, EISDIR));
    }
    reader.dosName = std::string(dosName);
    reader.hostName = host.path;
}

void stopWithReadFailure(const LineReader& reader) {
    stopWithFileFailure(errorNumberOfErrno(reader.readErrno),
                        failureOfErrno(reader.dosName, reader.hostName, reader.readErrno));
}

}  // namespace kestral::platform
