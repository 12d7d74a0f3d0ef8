// Bulletin files written whole or not at all: the part every host shares.
#include "platform/output_file.h"

#include "platform/host.h"
#include "shared/run_stop.h"

namespace kestral::platform {

namespace {

// Pending bytes are handed to the system in pieces of about this size.
constexpr std::size_t kWriteChunk = 64 * 1024;

// The run's error number of an empty DOS name.
constexpr int kFileNotFound = 53;

}  // namespace

void createOutput(const DriveMap& drives, OutputFile& file, std::string_view dosName) {
    discardOutput(file);
    if (dosName.empty()) stopWithError(kFileNotFound);
    const HostPath target = resolveForCreate(drives, dosName);
    if (target.fault != PathFault::None)
        stopWithFileFailure(errorNumberOfFault(target.fault),
                            failureOfPath(drives, dosName, target));
    file.dosName = std::string(dosName);
    openTemporaryFor(file, target.path);
}

void writeOutputLine(OutputFile& file, std::string_view line) {
    file.pending.append(line);
    file.pending.append("\r\n");
    if (file.pending.size() >= kWriteChunk) writePending(file);
}

}  // namespace kestral::platform
