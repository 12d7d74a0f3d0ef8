// The drive map in words: each letter says where its folder came from, in the
// words of the host's own drive letters where it has them.
#include "driver/configuration/drive_words.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_path.h"
#include "platform/dos/file_failure.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/host_state.h"

namespace kestral::driver {
namespace {

using platform::DriveLetters;
using platform::DriveMap;
using platform::DriveOrigin;

DriveMap mapOf(DriveLetters letters, bool fromVariable) {
    DriveMap map;
    map.letters = letters;
    map.fromVariable = fromVariable;
    return map;
}

void give(DriveMap& map, char letter, std::string folder, DriveOrigin origin) {
    map.hostRoot[static_cast<std::size_t>(letter - 'A')] = std::move(folder);
    map.origin[static_cast<std::size_t>(letter - 'A')] = origin;
}

// A folder as the host shows it ("\\" between components on Windows).
std::string shown(std::string_view folder) {
    return platform::shownHostPath(folder);
}

TEST(DriveWords, EachLetterSaysWhereItsFolderCameFrom) {
    DriveMap unset = mapOf(DriveLetters::MappedOnly, false);
    give(unset, 'C', "/", DriveOrigin::HostRoot);
    DriveMap mapped = mapOf(DriveLetters::MappedOnly, true);
    give(mapped, 'C', "/srv/bbs", DriveOrigin::Variable);
    DriveMap cDefault = mapOf(DriveLetters::MappedOnly, true);
    give(cDefault, 'C', "/", DriveOrigin::HostRoot);
    give(cDefault, 'D', "/mnt/cd", DriveOrigin::Variable);
    // A host with drive letters of its own: C and D are there, Q is not.
    DriveMap own = mapOf(DriveLetters::HostsOwn, false);
    give(own, 'C', "C:/", DriveOrigin::HostDrive);
    give(own, 'D', "D:/", DriveOrigin::HostDrive);
    DriveMap ownMapped = own;
    ownMapped.fromVariable = true;
    give(ownMapped, 'C', "D:/BBS", DriveOrigin::Variable);

    const struct {
        const DriveMap& map;
        char letter;
        std::string words;
    } cases[] = {
        {unset, 'C', "drive C is " + shown("/") + " (the default, KESTRAL_DRIVES is not set)"},
        {unset, 'D', "drive D is not mapped"},
        {mapped, 'C', "drive C is " + shown("/srv/bbs") + " (KESTRAL_DRIVES)"},
        {cDefault, 'C',
         "drive C is " + shown("/") + " (the default, KESTRAL_DRIVES does not map it)"},
        {cDefault, 'D', "drive D is " + shown("/mnt/cd") + " (KESTRAL_DRIVES)"},
        {own, 'D', "drive D is " + shown("D:/") + " (the host's own drive)"},
        {own, 'Q', "there is no drive Q:"},
        {ownMapped, 'C', "drive C is " + shown("D:/BBS") + " (KESTRAL_DRIVES)"},
        {ownMapped, 'D', "drive D is " + shown("D:/") + " (the host's own drive)"},
    };
    for (const auto& c : cases) EXPECT_EQ(driveInWords(c.map, c.letter), c.words) << c.letter;
}

// A file on a letter that stands for nothing: where the host has drive
// letters of its own the drive is simply not there.
TEST(DriveWords, AFileOnALetterThatStandsForNothing) {
    DriveMap unset = mapOf(DriveLetters::MappedOnly, false);
    give(unset, 'C', "/", DriveOrigin::HostRoot);
    DriveMap mapped = unset;
    mapped.fromVariable = true;
    DriveMap own = mapOf(DriveLetters::HostsOwn, false);
    give(own, 'C', "C:/", DriveOrigin::HostDrive);
    const struct {
        const DriveMap& map;
        std::string reason;
    } cases[] = {
        {unset, " (drive Q: is not mapped: KESTRAL_DRIVES is not set)"},
        {mapped, " (drive Q: is not mapped in KESTRAL_DRIVES)"},
        {own, " (there is no drive Q:)"},
    };
    for (const auto& c : cases) {
        const platform::HostPath host = platform::resolveForCreate(c.map, "Q:\\WC\\BULL5.BBS");
        ASSERT_EQ(host.fault, platform::PathFault::BadDrive);
        const std::string reason = platform::failureOfPath(c.map, "Q:\\WC\\BULL5.BBS", host).reason;
        EXPECT_TRUE(reason.ends_with(c.reason)) << reason;
    }
}

}  // namespace
}  // namespace kestral::driver
