// A file the host refused, named both ways: the host path as far as it was
// found, the rest as written, and the folder on the way that stopped it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos_path.h"
#include "platform/dos/file_failure.h"
#include "platform/dos/file_probe.h"
#include "platform/dos/host_state.h"
#include "support/bbs_tree.h"

namespace kestral::platform {
namespace {

using testsupport::BbsTree;

// Resolves names that must fail and checks the wording built from the result. The drive map is
// filled in by hand, so the environment plays no part in which folder C stands for.
TEST(FileFailure, NamesTheFolderThatStoppedThePath) {
    BbsTree tree("failure");
    tree.write("WC/MAKEWILD.DAT", "x");
    tree.makeFolder("WC/Disp");
    DriveMap drives;
    // Index 2 is drive C, counted from 'A'; D is left unmapped for the last row.
    drives.hostRoot[2] = tree.root.string();
    drives.origin[2] = DriveOrigin::Variable;
    drives.fromVariable = true;
    const std::string root = tree.root.string();

    struct Case {
        const char* dosName;
        std::string host;    // the host name the failure gives
        std::string reason;  // the host's words and what stopped it
    };
    // In the first row DISP is found as Disp, while NEW is the first part missing, so the reason
    // names that folder and not the file. A file missing from a folder that exists needs no such
    // addition. An unmapped drive has no host name at all.
    const std::vector<Case> cases = {
        // The folders found keep the host's case; the rest is as written.
        {"C:\\WC\\DISP\\NEW\\BULL5.BBS", root + "/WC/Disp/NEW/BULL5.BBS",
         "No such file or directory (folder " + root + "/WC/Disp/NEW missing)"},
        {"C:\\WC\\MAKEWILD.DAT\\BULL5.BBS", root + "/WC/MAKEWILD.DAT/BULL5.BBS",
         "Not a directory (" + root + "/WC/MAKEWILD.DAT is not a folder)"},
        {"C:\\WC\\NONE.LOG", root + "/WC/NONE.LOG", "No such file or directory"},
        {"D:\\LOGS\\TNET.LOG", "", "No such device (drive D: is not mapped in KESTRAL_DRIVES)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dosName);
        const HostPath host = resolveExisting(drives, c.dosName);
        // Without a fault there is no failure to describe, so the row ends here.
        ASSERT_NE(host.fault, PathFault::None);
        const FileFailure failure = failureOfPath(drives, c.dosName, host);
        EXPECT_EQ(failure.dosName, c.dosName);
        EXPECT_EQ(failure.hostName, c.host);
        EXPECT_EQ(failure.reason, c.reason);
    }
}

TEST(FileFailure, NamesTheFolderThatCannotBeSearched) {
    if (::geteuid() == 0) GTEST_SKIP() << "root searches a folder whatever its permissions";
    BbsTree tree("refused");
    tree.write("LOGS/TNET.LOG", "x");
    // With no permissions left, the lookup stops at LOGS although the file in it exists.
    std::filesystem::permissions(tree.path("LOGS"), std::filesystem::perms::none);
    DriveMap drives;
    drives.hostRoot[2] = tree.root.string();

    const HostPath host = resolveExisting(drives, "C:\\LOGS\\TNET.LOG");
    const FileFailure failure = failureOfPath(drives, "C:\\LOGS\\TNET.LOG", host);
    // Put back only after both calls have run against the closed folder, and before the checks, so
    // the scratch folder can be searched again whatever they find.
    std::filesystem::permissions(tree.path("LOGS"), std::filesystem::perms::owner_all);
    EXPECT_EQ(host.fault, PathFault::AccessRefused);
    EXPECT_EQ(failure.hostName, tree.path("LOGS/TNET.LOG").string());
    EXPECT_EQ(failure.reason,
              "Permission denied (folder " + tree.path("LOGS").string() + " cannot be searched)");
}

// Probes outputs and inputs by DOS name and tells their states apart. HELLO.BBS is made as a
// folder, so the name exists but cannot serve as a file in either direction.
TEST(FileProbe, TellsAMissingFolderFromAFileThatWouldBeReplaced) {
    BbsTree tree("probe");
    tree.write("OUT/BULL5.BBS", "twelve bytes");
    tree.makeFolder("OUT/HELLO.BBS");
    DriveMap drives;
    drives.hostRoot[2] = tree.root.string();

    // The size reported is that of the file already there: "twelve bytes" is 12 characters long.
    const OutputProbe replaced = probeOutput(drives, "C:\\OUT\\BULL5.BBS");
    EXPECT_EQ(replaced.state, OutputState::Writable);
    EXPECT_TRUE(replaced.replaces);
    EXPECT_EQ(replaced.size, 12);

    // A name not yet in an existing folder is just as writable; only the replaces flag differs.
    const OutputProbe created = probeOutput(drives, "C:\\OUT\\NEW.BBS");
    EXPECT_EQ(created.state, OutputState::Writable);
    EXPECT_FALSE(created.replaces);

    EXPECT_EQ(probeOutput(drives, "C:\\NOWHERE\\BULL5.BBS").state, OutputState::NoFolder);
    EXPECT_EQ(probeOutput(drives, "C:\\OUT\\HELLO.BBS").state, OutputState::NotAFile);
    // Drive D is not in the map, which counts as a bad name and not as a missing folder.
    EXPECT_EQ(probeOutput(drives, "D:\\BULL5.BBS").state, OutputState::BadName);

    EXPECT_EQ(probeInput(drives, "C:\\OUT\\BULL5.BBS").state, InputState::Present);
    EXPECT_EQ(probeInput(drives, "C:\\OUT\\HELLO.BBS").state, InputState::NotRegular);
    EXPECT_EQ(probeInput(drives, "C:\\OUT\\NONE.LOG").state, InputState::Missing);
}

}  // namespace
}  // namespace kestral::platform
