// The current drive and directory as DOS reports them.
#include "platform/dos/current_directory.h"

#include "platform/dos/drive_map.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/host_state.h"

namespace kestral::platform {

namespace {
constexpr int kDriveNumberC = 3;
}  // namespace

std::string getCurrentDir(HostState& host, int drive, int& driveOut) {
    auto here = currentLocation(host.drives);
    driveOut = here ? here->drive - 'A' + 1 : kDriveNumberC;
    host.failure = {};
    if (!here) {
        host.ecode = ECode::PathNotFound;
        // The working directory has no DOS name: it lies under no drive.
        host.failure.hostName = hostWorkingDirectory();
        host.failure.reason = "the working directory lies under no mapped drive";
        return {};
    }
    host.ecode = ECode::Success;
    if (drive == 0 || drive == driveOut) return here->directory;
    // Another drive's current directory is its root, when the drive is mapped.
    DriveMap drives = drivesOf(host.drives);
    if (drive < 1 || drive > 26 || drives.hostRoot[static_cast<std::size_t>(drive - 1)].empty())
        host.ecode = ECode::PathNotFound;
    return {};
}

}  // namespace kestral::platform
