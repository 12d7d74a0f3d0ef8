/*
 * Opens a file of known bytes through its DOS name and checks the size, the blocks read, the
 * positions and the error code left in the host state. The fixture writes the file and points
 * drive C at a scratch folder. The second test covers opens that must fail, through both forms of
 * openFile.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/binary_file.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/host_state.h"
#include "support/bbs_tree.h"
#include "support/host_environment.h"

namespace kestral::platform {
namespace {

using testsupport::BbsTree;
using testsupport::ScopedEnv;

// C:\DATA\BLOCKS.DAT: 1000 bytes, byte i holding i % 251.
struct BlockFile {
    BbsTree tree;
    ScopedEnv drives{"KESTRAL_DRIVES", tree.drives()};
    HostState host;
    std::string bytes;

    BlockFile() {
        // The bytes repeat only every 251, so a read from a wrong offset shows up unless it is off
        // by a multiple of 251: byte 600 holds 98, byte 0 holds 0.
        for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i % 251);
        tree.write("Data/Blocks.dat", bytes);
        tree.makeFolder("Data/Sub");
        // Must run while the drives member holds KESTRAL_DRIVES; members are initialised before
        // this body, so it does.
        host.drives = driveMapFromEnvironment();
    }
};

TEST(BinaryFile, ReadsBlocksAtPositions) {
    BlockFile f;
    int handle = openFile(f.host, "c:\\data\\BLOCKS.DAT", Access::ReadOnly);
    ASSERT_EQ(f.host.ecode, platform::ECode::Success);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(fileSize(f.host, handle), 1000);
    EXPECT_EQ(f.host.ecode, platform::ECode::Success);

    // The rows share one handle and depend on their order. Position 600 leaves 1000 - 600 = 400
    // bytes of the 600 asked for.
    struct Case {
        std::int32_t position, count, expected;
        std::int32_t from;  // the offset the bytes read come from
    } cases[] = {
        {0, 10, 10, 0},  // after fileSize the position is 0
        {0, 5, 5, 10},   // position 0 reads on from where the last read ended
        {600, 600, 400, 600}, {1000, 600, 0, 1000}, {5000, 10, 0, 5000}, {1, 999, 999, 1},
    };
    for (const auto& c : cases) {
        std::string buffer(static_cast<std::size_t>(c.count), '\x7f');
        // A value readBlock must overwrite, so a call that leaves ecode alone fails.
        f.host.ecode = platform::ECode{999};
        std::int32_t got = readBlock(f.host, handle, c.position, buffer.data(), c.count);
        EXPECT_EQ(got, c.expected) << c.position;
        EXPECT_EQ(f.host.ecode, platform::ECode::Success) << c.position;
        if (got != c.expected || got == 0) continue;
        auto n = static_cast<std::size_t>(got);
        EXPECT_EQ(buffer.substr(0, n), f.bytes.substr(static_cast<std::size_t>(c.from), n))
            << c.position;
    }
    closeFile(f.host, handle);
    EXPECT_EQ(f.host.ecode, platform::ECode::Success);
    EXPECT_EQ(handle, 0);
    closeFile(f.host, handle);
    EXPECT_EQ(f.host.ecode, platform::ECode::InvalidHandle);
}

TEST(BinaryFile, AFailedOpenLeavesTheHandleAsItWas) {
    BlockFile f;
    struct Case {
        std::string name;
        int ecode;
    } cases[] = {
        {"C:\\DATA\\MISSING.DAT", 258},
        {"C:\\NOWHERE\\BLOCKS.DAT", 259},
        {"C:\\DATA\\SUB", 261},
        {"Q:\\BLOCKS.DAT", 259},
    };
    for (const auto& c : cases) {
        // A nonzero marker: zeroing the handle on failure would show.
        int handle = 77;
        f.host.ecode = platform::ECode::Success;
        openFile(f.host, c.name, Access::ReadOnly, handle);
        EXPECT_EQ(f.host.ecode, platform::ECode{c.ecode}) << c.name;
        EXPECT_EQ(handle, 77) << c.name;
        EXPECT_EQ(openFile(f.host, c.name, Access::ReadWrite), 0) << c.name;
    }
}

}  // namespace
}  // namespace kestral::platform
