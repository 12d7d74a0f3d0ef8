// Text files opened by DOS name for reading line by line.
#include "platform/dos/text_file.h"

#include <cerrno>

#include "platform/dos/dos_path.h"
#include "platform/dos/error_codes.h"
#include "platform/dos/file_failure.h"
#include "platform/dos/host_state.h"
#include "platform/host_io.h"
#include "platform/text/line_reader.h"
#include "shared/run_stop.h"

namespace kestral::platform {

void openText(const DriveMap& drives, std::string_view dosName, LineReader& reader) {
    HostPath host = resolveExisting(drives, dosName);
    if (host.fault != PathFault::None)
        stopWithFileFailure(errorNumberOfFault(host.fault), failureOfPath(drives, dosName, host));
    int err = openLines(reader, host.path);
    if (err != 0)
        stopWithFileFailure(errorNumberOfErrno(err), failureOfError(dosName, host.path, err));
    // A folder opens for reading on the host but holds no lines.
    if (hostio::isFolder(reader.file)) {
        closeLines(reader);
        stopWithFileFailure(errorNumberOfErrno(EISDIR), failureOfError(dosName, host.path, EISDIR));
    }
    reader.dosName = std::string(dosName);
    reader.hostName = host.path;
}

void stopWithReadFailure(const LineReader& reader) {
    stopWithFileFailure(errorNumberOfErrno(reader.readErrno),
                        failureOfError(reader.dosName, reader.hostName, reader.readErrno));
}

}  // namespace kestral::platform
