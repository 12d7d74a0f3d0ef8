// What the built program finds at a bulletin's path and beside it: only a
// regular file is ever replaced (a device, FIFO, socket, dangling link or a
// link planted by another account is refused with error 75 and left as it
// is); the temporary files of runs that died are cleared away; a file-size
// limit fails into the disk-full path; a bulletin name as long as the host
// allows is written.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "reliability/fault_support.h"

namespace kestral::reliability {
namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;

TreeOptions treeWithoutEarlierBulletins() {
    TreeOptions options;
    options.earlierBulletins = false;
    return options;
}

// Written to the file behind the planted link and compared byte for byte after the run, so a write
// through the link shows up as a changed text.
const std::string kSecret = "a file outside the display folder\n";

// A character device node like /dev/null, made inside the tree so that a
// faulty run can only spoil the test's own node.
bool makeNullDevice(const fs::path& where) {
    // Major 1, minor 3 is the null device on Linux. Making a device node needs privilege, so an
    // ordinary account gets false here and the case is skipped.
    return ::mknod(where.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

bool makeSocket(const fs::path& where) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating null: where sun_path holds 108 bytes, as on
    // Linux, 107 characters fit and 108 are refused. With the zeroed address, the copy below is
    // then terminated without being cut.
    if (where.string().size() >= sizeof address.sun_path) return false;
    std::strncpy(address.sun_path, where.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    // It is bind that creates the node in the file system. Closing the descriptor does not remove
    // it, so the socket is still at the path when the program runs.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Looks at the entry itself and does not follow a link: a symlink reports as one even when its
// target is missing. A path with nothing there gives not_found instead of throwing.
fs::file_type typeOf(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type();
}

TEST(BulletinTarget, OnlyARegularFileIsReplaced) {
    struct Case {
        const char* name;
        // Plants the thing at OUT/BULL5.TXT; gives why it cannot be made, or "".
        std::function<std::string(const BbsTree&)> plant;
        // What must still be there after the run.
        std::function<void(const BbsTree&)> check;
        const char* reason;  // the explanation line's
    };
    const fs::path summary(kSummary);
    const std::vector<Case> cases = {
        {"a link to a device node",
         [&](const BbsTree& tree) -> std::string {
             tree.makeFolder("DEV");
             if (!makeNullDevice(tree.path("DEV/null"))) return "mknod refused (not root)";
             fs::create_symlink(tree.path("DEV/null"), tree.path(kSummary));
             return "";
         },
         [](const BbsTree& tree) {
             EXPECT_EQ(typeOf(tree.path("DEV/null")), fs::file_type::character);
         },
         "not a regular file (a character device)"},
        {"a device node",
         [](const BbsTree& tree) -> std::string {
             return makeNullDevice(tree.path(kSummary)) ? "" : "mknod refused (not root)";
         },
         [](const BbsTree& tree) {
             EXPECT_EQ(typeOf(tree.path(kSummary)), fs::file_type::character);
         },
         "not a regular file (a character device)"},
        {"a FIFO",
         [](const BbsTree& tree) -> std::string {
             return ::mkfifo(tree.path(kSummary).c_str(), 0644) == 0 ? "" : std::strerror(errno);
         },
         [](const BbsTree& tree) { EXPECT_EQ(typeOf(tree.path(kSummary)), fs::file_type::fifo); },
         "not a regular file (a FIFO)"},
        {"a socket",
         [](const BbsTree& tree) -> std::string {
             return makeSocket(tree.path(kSummary)) ? "" : "the path is too long for a socket";
         },
         [](const BbsTree& tree) { EXPECT_EQ(typeOf(tree.path(kSummary)), fs::file_type::socket); },
         "not a regular file (a socket)"},
        {"a dangling link",
         [](const BbsTree& tree) -> std::string {
             tree.makeFolder("ELSEWHERE");
             fs::create_symlink(tree.path("ELSEWHERE/NEW.TXT"), tree.path(kSummary));
             return "";
         },
         [](const BbsTree& tree) {
             EXPECT_FALSE(fs::exists(tree.path("ELSEWHERE/NEW.TXT")));
             EXPECT_EQ(typeOf(tree.path(kSummary)), fs::file_type::symlink);
         },
         "not a regular file (a link that leads nowhere)"},
        {"a link planted by another account",
         [](const BbsTree& tree) -> std::string {
             if (::geteuid() != 0) return "not root: a link of another account cannot be made";
             tree.write("SECRET/shadow", kSecret);
             fs::create_symlink(tree.path("SECRET/shadow"), tree.path(kSummary));
             if (::lchown(tree.path(kSummary).c_str(), kOtherAccount, kOtherAccount) != 0)
                 return std::strerror(errno);
             return "";
         },
         [](const BbsTree& tree) {
             EXPECT_EQ(tree.read("SECRET/shadow"), kSecret);
             EXPECT_EQ(typeOf(tree.path(kSummary)), fs::file_type::symlink);
         },
         "not a regular file (a link owned by another account)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        writeFaultTree(tree, treeWithoutEarlierBulletins());
        tree.write(kHello, kEarlierHello);
        const std::string why = c.plant(tree);
        if (!why.empty()) {
            std::cout << "[  SKIPPED ] " << c.name << ": " << why << "\n";
            continue;
        }

        const RunResult result = testsupport::runProgram(runIn(tree));
        EXPECT_EQ(result.status, 2) << result.transcript();
        EXPECT_EQ(lastErrorLine(result), "++ TRACEBACK: 75") << result.transcript();
        ASSERT_FALSE(result.errorLines.empty());
        EXPECT_EQ(result.errorLines.back(),
                  "kestral: C:\\OUT\\BULL5.TXT (" + tree.path(kSummary).string() + "): " + c.reason)
            << result.transcript();
        c.check(tree);
        EXPECT_EQ(tree.read(kHello), kEarlierHello);
        for (const auto& entry : fs::directory_iterator(tree.path("OUT")))
            EXPECT_FALSE(entry.path().filename().string().starts_with("."))
                << "left behind: " << entry.path();
    }
}

// The rule for links holds for every part of a bulletin's path: a display
// folder swapped for a link of another account is not written through.
TEST(BulletinTarget, AFolderLinkOfAnotherAccountOnTheWayIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "not root: a link of another account cannot be made";
    BbsTree tree("foreign-folder-link");
    writeFaultTree(tree);
    fs::rename(tree.path("OUT"), tree.path("OUT.real"));
    fs::create_symlink(tree.path("OUT.real"), tree.path("OUT"));
    ASSERT_EQ(::lchown(tree.path("OUT").c_str(), kOtherAccount, kOtherAccount), 0)
        << std::strerror(errno);

    const RunResult result = testsupport::runProgram(runIn(tree));
    EXPECT_EQ(result.status, 2) << result.transcript();
    EXPECT_EQ(lastErrorLine(result), "++ TRACEBACK: 75") << result.transcript();
    ASSERT_FALSE(result.errorLines.empty());
    EXPECT_EQ(result.errorLines.back(),
              "kestral: C:\\OUT\\BULL5.TXT (" + tree.path("OUT").string() +
                  "): not a regular file (a link owned by another account)")
        << result.transcript();
    const Replaced replaced = expectNothingLost(tree);
    EXPECT_FALSE(replaced.summary || replaced.hello);
    EXPECT_EQ(typeOf(tree.path("OUT")), fs::file_type::symlink);
}

TEST(BulletinTarget, ALinkOfTheRunningAccountIsFollowedAndKept) {
    BbsTree tree("own-link");
    writeFaultTree(tree, treeWithoutEarlierBulletins());
    tree.write("SHARED/BULL5.TXT", kEarlierSummary);
    fs::create_symlink(tree.path("SHARED/BULL5.TXT"), tree.path(kSummary));

    const RunResult result = testsupport::runProgram(runIn(tree));
    EXPECT_EQ(result.status, 0) << result.transcript();
    EXPECT_EQ(typeOf(tree.path(kSummary)), fs::file_type::symlink);
    EXPECT_TRUE(wholeSummary(tree.read("SHARED/BULL5.TXT")));
}

// A sysop keeps a bulletin by marking it read-only: an account that may not
// write it has it refused as DOS refused it, in the run and in the
// configuration test; root writes it, as the host lets root.
TEST(BulletinTarget, AFileMarkedReadOnlyIsKeptUnlessTheAccountMayWriteIt) {
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    if (canRunUnprivileged()) {
        BbsTree tree("read-only-bulletin");
        writeFaultTree(tree);
        fs::permissions(tree.path("OUT"), fs::perms::all);
        fs::permissions(tree.path(kSummary), readOnly);

        const RunResult result = runUnprivileged(runIn(tree));
        EXPECT_EQ(result.status, 2) << result.transcript();
        EXPECT_TRUE(result.hasErrorLine("DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY"))
            << result.transcript();
        EXPECT_NE(result.err.find("C:\\OUT\\BULL5.TXT (" + tree.path(kSummary).string() +
                                  "): Permission denied (the file is marked read-only)"),
                  std::string::npos)
            << result.transcript();
        const Replaced replaced = expectNothingLost(tree);
        EXPECT_FALSE(replaced.summary);
        EXPECT_EQ(fs::status(tree.path(kSummary)).permissions(), readOnly);

        testsupport::RunOptions check = runIn(tree);
        check.args = {"--check"};
        const RunResult checked = runUnprivileged(check);
        EXPECT_EQ(checked.status, 1) << checked.transcript();
        EXPECT_NE(checked.out.find("C:\\OUT\\BULL5.TXT (" + tree.path(kSummary).string() +
                                   "): marked read-only, the run keeps it"),
                  std::string::npos)
            << checked.transcript();
        EXPECT_NE(checked.out.find("(the file is marked read-only); the run would end writing "
                                   "output 1"),
                  std::string::npos)
            << checked.transcript();
    } else {
        std::cout << "[  SKIPPED ] the refusal: cannot run the program as an unprivileged "
                     "account\n";
    }
    if (::geteuid() == 0) {
        BbsTree tree("read-only-bulletin-root");
        writeFaultTree(tree);
        fs::permissions(tree.path(kSummary), readOnly);
        const RunResult result = testsupport::runProgram(runIn(tree));
        EXPECT_EQ(result.status, 0) << result.transcript();
        EXPECT_TRUE(wholeSummary(tree.read(kSummary)));
        EXPECT_EQ(fs::status(tree.path(kSummary)).permissions(), readOnly);
    }
}

// ---- Temporary files ---------------------------------------------------------

// A process id that no process has: a child that has already been reaped.
pid_t deadProcessId() {
    const pid_t child = ::fork();
    // _exit leaves without running the exit handlers or flushing the output buffers copied from
    // the test process, which would otherwise print pending output twice.
    if (child == 0) ::_exit(0);
    // Until it is waited for, an ended child keeps its process id as a zombie and would still look
    // alive to a check by kill with signal 0.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A live run holds a lock on each of its temporaries: one that nobody holds
// is a dead run's, even where its process id is now another live process's
// (a reused id on Linux; under wine the first process of every fresh server).
TEST(TemporaryFiles, ThoseOfRunsThatDiedAreRemovedOthersKept) {
    BbsTree tree("stale");
    writeFaultTree(tree);
    const std::string dead = std::to_string(deadProcessId());
    const std::string alive = std::to_string(::getpid());
    const std::vector<std::string> removed = {
        ".BULL5.TXT.kestral-" + dead + "-0", ".HELLO.BBS.kestral-" + dead + "-3",
        ".BULL5.TXT.kestral-" + alive + "-1",  // its id now another process's
    };
    const std::string held = ".BULL5.TXT.kestral-" + alive + "-0";  // a run still writing it
    const std::vector<std::string> kept = {
        held,
        ".BULL5.TXT.kestral-notes",           // not a temporary of a run
        ".OTHER.TXT.kestral-" + dead + "-0",  // not a bulletin of this run
    };
    for (const auto& name : removed) tree.write("OUT/" + name, "a partial bulletin");
    for (const auto& name : kept) tree.write("OUT/" + name, "kept");
    const int lock = ::open(tree.path("OUT/" + held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0) << std::strerror(errno);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0) << std::strerror(errno);

    const RunResult result = testsupport::runProgram(runIn(tree));
    ::close(lock);
    EXPECT_EQ(result.status, 0) << result.transcript();
    for (const auto& name : removed) EXPECT_FALSE(fs::exists(tree.path("OUT/" + name))) << name;
    for (const auto& name : kept) EXPECT_EQ(tree.read("OUT/" + name), "kept") << name;
}

TEST(TemporaryFiles, AFileSizeLimitFailsLikeAFullDisk) {
    BbsTree tree("size-limit");
    writeFaultTree(tree);
    testsupport::RunOptions options = runIn(tree);
    // One block of 512 bytes: less than any bulletin.
    options.args = {"-c", "ulimit -f 1 && exec \"$0\"", KESTRAL_BINARY};
    // The shell takes the first argument after the command text as $0, so the program's path needs
    // no quoting of its own. exec keeps the limit and the process, which makes the status seen
    // here the program's. Passing the limit raises SIGXFSZ, whose default action ends the process,
    // so status 2 also requires that the signal does not end the run.
    const RunResult result = testsupport::runExecutable("/bin/sh", options);
    EXPECT_EQ(result.status, 2) << result.transcript();
    EXPECT_TRUE(result.hasErrorLine("++ TRACEBACK: 61")) << result.transcript();
    const Replaced replaced = expectNothingLost(tree);
    EXPECT_FALSE(replaced.summary);
    EXPECT_FALSE(replaced.hello);
}

TEST(TemporaryFiles, ABulletinNameAsLongAsTheHostAllowsIsWritten) {
    BbsTree tree("long-name");
    // 251 letters and the 4 of the extension make 255, the usual longest file name on Linux. A
    // temporary name built by adding a dot, a process id and a number to the whole name would be
    // too long to create, so this run needs a shorter one.
    const std::string name = std::string(251, 'B') + ".BBS";  // 255 bytes
    TreeOptions options;
    options.helloName = "C:\\OUT\\" + name;
    writeFaultTree(tree, options);
    const RunResult result = testsupport::runProgram(runIn(tree));
    EXPECT_EQ(result.status, 0) << result.transcript();
    EXPECT_TRUE(wholeHello(tree.read("OUT/" + name)));
    for (const auto& entry : fs::directory_iterator(tree.path("OUT")))
        EXPECT_FALSE(entry.path().filename().string().starts_with("."))
            << "left behind: " << entry.path();
}

}  // namespace
}  // namespace kestral::reliability
