/*
 * Turns one letter's entry in the drive map, or a count of logs that were not found, into wording
 * that callers place inside longer report lines; both functions only read their arguments.
 */
#include "driver/configuration/drive_words.h"

#include "platform/dos/dos_path.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/host_state.h"

namespace kestral::driver {

std::string driveInWords(const platform::DriveMap& drives, char letter) {
    const std::string name = std::string("drive ") + letter;
    // The range test has to come before the subtraction, because the index is then used unchecked
    // on hostRoot and origin: 'A' gives 0 and 'Z' gives 25. A lower-case letter is turned away
    // here.
    if (letter < 'A' || letter > 'Z') return name + " is not a drive";
    const auto index = static_cast<std::size_t>(letter - 'A');
    const std::string folder = platform::shownHostPath(drives.hostRoot[index]);
    switch (drives.origin[index]) {
        case platform::DriveOrigin::Variable:
            // Leaves the switch for the shared return at the end, the wording for a drive that
            // KESTRAL_DRIVES maps.
            break;
        case platform::DriveOrigin::HostRoot:
            return name + " is " + folder +
                   (drives.fromVariable ? " (the default, KESTRAL_DRIVES does not map it)"
                                        : " (the default, KESTRAL_DRIVES is not set)");
        case platform::DriveOrigin::HostDrive:
            return name + " is " + folder + " (the host's own drive)";
        case platform::DriveOrigin::None:
            if (drives.letters == platform::DriveLetters::HostsOwn)
                return std::string("there is no drive ") + letter + ":";
            return name + " is not mapped";
    }
    return name + " is " + folder + " (KESTRAL_DRIVES)";
}

std::string noLogFoundWords(std::size_t hubCount) {
    if (hubCount == 1) return "the one log was not found";
    return "none of the " + std::to_string(hubCount) + " logs was found";
}

}  // namespace kestral::driver
