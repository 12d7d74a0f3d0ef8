/*
 * Checks that output goes to a temporary file beside its target and replaces it only on commit, so
 * that a failed, abandoned or interrupted write leaves the earlier file as it was. The fixture
 * maps drive C to a temporary tree, and writeWhole runs the sequence of create, write and commit,
 * handing back the RunStop if one is thrown. Counting the entries of the folder afterwards shows
 * whether a temporary file was left behind.
 */
#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/dos/error_codes.h"
#include "platform/dos/host_state.h"
#include "platform/interrupts.h"
#include "shared/run_stop.h"
#include "support/bbs_tree.h"
#include "support/tmpfs.h"

namespace kestral::platform {
namespace {

using testsupport::BbsTree;
using testsupport::ScopedTmpfs;

// Names starting with a dot are counted too, which matters because the temporary files have such
// names. Subfolders count as one entry and are not entered.
int entriesIn(const std::filesystem::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

// The mask drops the file type and keeps the permission bits together with set-user-id,
// set-group-id and sticky. stat follows links, so a link gives the mode of its target.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

struct OutputFileTest : ::testing::Test {
    BbsTree tree{"output"};
    HostState host;
    void SetUp() override {
        // Index 2 is drive C, counting from A as 0.
        host.drives.hostRoot[2] = tree.root.string();
        tree.makeFolder("OUT");
    }

    // Writes lines to a DOS name and commits; gives the RunStop when the write failed.
    std::optional<RunStop> writeWhole(std::string_view dosName, int lines, std::size_t width = 10) {
        try {
            // Declared inside the try, so the file is destroyed before either return. Callers can
            // then count folder entries without an open OutputFile getting in the way.
            OutputFile file;
            createOutput(host.drives, file, dosName);
            for (int i = 0; i < lines; ++i) writeOutputLine(file, std::string(width, 'x'));
            commitOutput(file);
        } catch (const RunStop& stop) {
            return stop;
        }
        return std::nullopt;
    }
};

TEST_F(OutputFileTest, ReplacesTheTargetWholeAndKeepsItsPermissionBits) {
    tree.write("OUT/BULL.BBS", "earlier\r\n");
    ::chmod(tree.path("OUT/BULL.BBS").c_str(), 0640);
    ASSERT_FALSE(writeWhole("C:\\OUT\\BULL.BBS", 3, 2));
    EXPECT_EQ(tree.read("OUT/BULL.BBS"), "xx\r\nxx\r\nxx\r\n");
    EXPECT_EQ(modeOf(tree.path("OUT/BULL.BBS")), 0640u);
    EXPECT_EQ(entriesIn(tree.path("OUT")), 1);
}

// A root run from cron replacing the sysop's bulletin: the new file keeps the
// earlier one's owner and group, and its mode, set-group-id bit included.
TEST_F(OutputFileTest, RootRunKeepsTheOwnerAndGroupOfTheReplacedFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another owner";
    const uid_t sysop = 4242;
    const gid_t group = 4343;
    tree.write("OUT/BULL.BBS", "earlier\r\n");
    // The owner is changed before the mode, because chown may clear the set-group-id bit that the
    // test wants to see kept.
    ASSERT_EQ(::chown(tree.path("OUT/BULL.BBS").c_str(), sysop, group), 0) << std::strerror(errno);
    ::chmod(tree.path("OUT/BULL.BBS").c_str(), 02775);
    ASSERT_FALSE(writeWhole("C:\\OUT\\BULL.BBS", 1, 2));
    struct stat st {};
    ASSERT_EQ(::stat(tree.path("OUT/BULL.BBS").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, sysop);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 02775u);
    EXPECT_EQ(tree.read("OUT/BULL.BBS"), "xx\r\n");
    EXPECT_EQ(entriesIn(tree.path("OUT")), 1);
}

// A bulletin linked into another folder is replaced where the link leads; the
// link stays a link. A link that leads nowhere is refused (error 75), and
// nothing is created where it points.
TEST_F(OutputFileTest, ALinkedBulletinIsReplacedWhereTheLinkLeads) {
    tree.write("SHARED/BULL.BBS", "earlier\r\n");
    // A relative link is resolved from the folder that holds it, here OUT, and not from the
    // working directory.
    std::filesystem::create_symlink("../SHARED/BULL.BBS", tree.path("OUT/BULL.BBS"));
    std::filesystem::create_symlink(tree.path("SHARED/NEW.BBS"), tree.path("OUT/NEW.BBS"));
    ASSERT_FALSE(writeWhole("C:\\OUT\\BULL.BBS", 1, 2));
    const std::optional<RunStop> dangling = writeWhole("C:\\OUT\\NEW.BBS", 2, 2);
    ASSERT_TRUE(dangling);
    EXPECT_EQ(dangling->errorNumber, ErrorNumber::PathFileAccessError);
    EXPECT_TRUE(std::filesystem::is_symlink(tree.path("OUT/BULL.BBS")));
    EXPECT_TRUE(std::filesystem::is_symlink(tree.path("OUT/NEW.BBS")));
    EXPECT_EQ(tree.read("SHARED/BULL.BBS"), "xx\r\n");
    // Still one entry: the dangling link's target NEW.BBS was not created, and no temporary file
    // stayed beside the real bulletin.
    EXPECT_EQ(entriesIn(tree.path("SHARED")), 1);
    EXPECT_EQ(entriesIn(tree.path("OUT")), 2);
}

// Names of temporaries: the bulletin's name, cut where the whole would not
// fit a file name; and which entries of a folder are a bulletin's temporaries.
TEST(TemporaryName, FitsWheneverTheBulletinsNameDoesAndIsKnownAgain) {
    const std::string longest(kLongestFileName, 'B');
    EXPECT_EQ(temporaryNameFor("BULL5.BBS", 4242, 0), ".BULL5.BBS.kestral-4242-0");
    EXPECT_EQ(temporaryNameFor(longest, 4242, 17).size(), kLongestFileName);
    // The long name was cut to make room for the suffix, yet the entry must still be recognised
    // when the uncut name is given.
    EXPECT_EQ(processOfTemporary(temporaryNameFor(longest, 4242, 17), longest), 4242);
    struct Case {
        const char* entry;
        // 0 means the entry is not a temporary of BULL5.BBS: a number is missing, the name
        // differs, the leading dot is absent, or, as with 99999999999, the process number is
        // beyond 32 bits.
        long process;
    } cases[] = {
        {".BULL5.BBS.kestral-4242-0", 4242},     {".BULL5.BBS.kestral-77-12", 77},
        {".BULL5.BBS.kestral-4242-", 0},         {".BULL5.BBS.kestral--0", 0},
        {".BULL5.BBS.kestral-notes", 0},         {".BULL6.BBS.kestral-4242-0", 0},
        {".BULL5.BB.kestral-4242-0", 0},         {"BULL5.BBS.kestral-4242-0", 0},
        {".BULL5.BBS.kestral-99999999999-0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(processOfTemporary(c.entry, "BULL5.BBS"), c.process) << c.entry;
}

TEST_F(OutputFileTest, NewFileTakesTheUsualModeUnderTheUmask) {
    // The umask belongs to the whole process, so the earlier one is kept and put back for later
    // tests. 0666 without the bits of 022 leaves the 0644 expected below.
    const mode_t mask = ::umask(022);
    ASSERT_FALSE(writeWhole("C:\\OUT\\NEW.TXT", 1));
    ::umask(mask);
    EXPECT_EQ(modeOf(tree.path("OUT/NEW.TXT")), 0644u);
    EXPECT_EQ(entriesIn(tree.path("OUT")), 1);
}

TEST_F(OutputFileTest, MissingFolderEndsTheRunAndCreatesNothing) {
    const auto stop = writeWhole("C:\\NOWHERE\\BULL.BBS", 1);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->kind, StopKind::ErrorReport);
    EXPECT_NE(stop->errorNumber, ErrorNumber::None);
    EXPECT_FALSE(std::filesystem::exists(tree.path("NOWHERE")));
    EXPECT_EQ(entriesIn(tree.path("OUT")), 0);
}

TEST_F(OutputFileTest, FolderInPlaceOfTheTargetIsLeftAlone) {
    // Writing INSIDE makes BULL.BBS a folder with something in it. The single entry counted at the
    // end is that folder, so no temporary file remains next to it.
    tree.write("OUT/BULL.BBS/INSIDE", "kept");
    const auto stop = writeWhole("C:\\OUT\\BULL.BBS", 1);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->kind, StopKind::ErrorReport);
    EXPECT_EQ(tree.read("OUT/BULL.BBS/INSIDE"), "kept");
    EXPECT_EQ(entriesIn(tree.path("OUT")), 1);
}

TEST_F(OutputFileTest, UnfinishedFileIsRemovedAndTheEarlierOneStays) {
    tree.write("OUT/BULL.BBS", "earlier\r\n");
    {
        // The block ends without commitOutput, so destroying the file is what has to remove the
        // temporary one.
        OutputFile file;
        createOutput(host.drives, file, "C:\\OUT\\BULL.BBS");
        writeOutputLine(file, "half a bulletin");
        EXPECT_EQ(entriesIn(tree.path("OUT")), 2);  // the temporary file sits beside it
    }
    EXPECT_EQ(tree.read("OUT/BULL.BBS"), "earlier\r\n");
    EXPECT_EQ(entriesIn(tree.path("OUT")), 1);
}

TEST_F(OutputFileTest, InterruptWhileWritingRemovesTheTemporaryFile) {
    tree.write("OUT/BULL.BBS", "earlier\r\n");
    // The handler ends the process it runs in, so the interrupt is raised in a child and the
    // parent inspects what is left. Installing the handlers after the fork keeps them out of the
    // test runner.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        installInterruptHandlers();
        OutputFile file;
        createOutput(host.drives, file, "C:\\OUT\\BULL.BBS");
        writeOutputLine(file, std::string(100000, 'x'));
        ::raise(SIGINT);
        ::_exit(0);  // not reached: the handler ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must exit by itself and not die of the signal. 130 is 128 plus SIGINT's number 2;
    // a status of 0 would mean that raise had returned.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(tree.read("OUT/BULL.BBS"), "earlier\r\n");
    EXPECT_EQ(entriesIn(tree.path("OUT")), 1);
}

TEST_F(OutputFileTest, FullDiskLeavesTheEarlierFileByteIdentical) {
    ScopedTmpfs disk(tree.path("DISK"), "64k");
    if (!disk.mounted) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string earlier = "earlier bulletin\r\n";
    tree.write("DISK/BULL.BBS", earlier);
    // Each line is 78 characters plus CR LF, so 4000 lines need 320000 bytes on a disk of 65536.
    // Whether the space runs out in a write or at the commit, writeWhole catches the stop.
    const auto stop = writeWhole("C:\\DISK\\BULL.BBS", 4000, 78);  // about 320 KB
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->kind, StopKind::ErrorReport);
    EXPECT_EQ(stop->errorNumber, errorNumberOfErrno(ENOSPC));
    EXPECT_EQ(tree.read("DISK/BULL.BBS"), earlier);
    EXPECT_EQ(entriesIn(tree.path("DISK")), 1);
}

TEST_F(OutputFileTest, ReadOnlyFolderLeavesTheEarlierFileByteIdentical) {
    ScopedTmpfs disk(tree.path("DISK"), "64k");
    if (!disk.mounted) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string earlier = "earlier bulletin\r\n";
    tree.write("DISK/BULL.BBS", earlier);
    // The bulletin has to be in place before the disk turns read-only. Such a mount refuses writes
    // from root as well, whom permission bits would not hold back, and mounting needs root.
    ASSERT_TRUE(disk.makeReadOnly()) << std::strerror(errno);
    const auto stop = writeWhole("C:\\DISK\\BULL.BBS", 2);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->kind, StopKind::ErrorReport);
    EXPECT_EQ(tree.read("DISK/BULL.BBS"), earlier);
    EXPECT_EQ(entriesIn(tree.path("DISK")), 1);
}

}  // namespace
}  // namespace kestral::platform
