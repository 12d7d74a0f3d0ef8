// What the built program finds where it reads: a FIFO or a device in place of
// an input is refused as a folder there is, without blocking, and named for
// what it is; a folder it may
// not enter is access refused (error 70), not a missing file; a link that
// leads nowhere is a missing log; a log replaced or removed between the two
// passes is still read as the first pass saw it; a log of NULs without a line
// end is read in bounded memory.
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "reliability/fault_support.h"

namespace kestral::reliability {
namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;

// Ends a run that blocks on its input long before the suite's own limit.
constexpr int kBlockedRunSeconds = 10;

TEST(InputKind, AFifoOrDeviceInPlaceOfAnInputIsRefusedWithoutBlocking) {
    struct Case {
        const char* name;
        const char* file;  // made a FIFO, or a link to a device
        bool device;
        TreeOptions tree;
        int status;
        std::string last;    // the report's last line
        std::string reason;  // the explanation line's reason, where the report has one
    };
    TreeOptions ripHello;
    ripHello.helloName = "C:\\OUT\\HELLO.RIP";
    const std::vector<Case> cases = {
        {"hub log as a FIFO",
         "LOGS/TNET.LOG",
         false,
         {},
         2,
         "++ TRACEBACK: 75",
         "not a regular file (a FIFO)"},
        {"hub log as a link to /dev/urandom",
         "LOGS/TNET.LOG",
         true,
         {},
         2,
         "++ TRACEBACK: 75",
         "not a regular file (a character device)"},
        {"hub description file as a FIFO",
         "WC/NET1.DSC",
         false,
         {},
         2,
         "++ TRACEBACK: 75",
         "not a regular file (a FIFO)"},
        {"KESTRAL.RIP as a FIFO", "WC/KESTRAL.RIP", false, ripHello, 2, "++ TRACEBACK: 75",
         "not a regular file (a FIFO)"},
        {"KESTRAL.CFG as a FIFO",
         "WC/KESTRAL.CFG",
         false,
         {},
         1,
         "Configuration file: KESTRAL.CFG bad format. See documentation.",
         ""},
        {"MAKEWILD.DAT as a FIFO",
         "WC/MAKEWILD.DAT",
         false,
         {},
         3,
         "ECode error: 261, Element: 0",
         "not a regular file (a FIFO)"},
        {"CONFDESC.DAT as a FIFO",
         "WC/CONFDESC.DAT",
         false,
         {},
         3,
         "ECode error: 261, Element: 0",
         "not a regular file (a FIFO)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        writeFaultTree(tree, c.tree);
        tree.write("OUT/HELLO.RIP", kEarlierHello);
        const fs::path file = tree.path(c.file);
        fs::remove(file);
        if (c.device) {
            fs::create_symlink("/dev/urandom", file);
        } else {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0) << std::strerror(errno);
        }

        testsupport::RunOptions options = runIn(tree);
        options.env.push_back("WCHOME=C:\\WC");
        options.timeoutSeconds = kBlockedRunSeconds;
        const RunResult result = testsupport::runProgram(options);
        EXPECT_EQ(result.status, c.status) << result.transcript();
        EXPECT_EQ(lastErrorLine(result), c.last) << result.transcript();
        // The explanation names what stands there, not the host's "Is a directory".
        if (!c.reason.empty()) {
            ASSERT_FALSE(result.errorLines.empty());
            EXPECT_TRUE(result.errorLines.back().ends_with(" (" + file.string() + "): " + c.reason))
                << result.transcript();
        }
        fs::remove(file);
        expectNothingLost(tree);
        EXPECT_EQ(tree.read("OUT/HELLO.RIP"), kEarlierHello);
    }
}

TEST(InputKind, AFolderThatMayNotBeEnteredIsAccessRefusedNotMissing) {
    if (!canRunUnprivileged())
        GTEST_SKIP() << "cannot run the program as an unprivileged account (setpriv missing, or "
                        "the build folder closed to it)";
    struct Case {
        const char* name;
        const char* folder;  // closed to the run
        std::vector<std::string> env;
        int status;
        std::string shown;  // a line the run prints
    };
    const std::vector<Case> cases = {
        {"the folder of a hub's log",
         "LOGS",
         {},
         2,
         "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY"},
        {"the folder of WCHOME",
         "HOME",
         {"WCHOME=C:\\HOME"},
         2,
         "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        writeFaultTree(tree);
        tree.write("HOME/MAKEWILD.DAT", tree.read("WC/MAKEWILD.DAT"));
        fs::permissions(tree.path("OUT"), fs::perms::all);
        fs::permissions(tree.path(c.folder), fs::perms::owner_all);
        if (::geteuid() != 0) fs::permissions(tree.path(c.folder), fs::perms::none);

        testsupport::RunOptions options = runIn(tree);
        options.env.insert(options.env.end(), c.env.begin(), c.env.end());
        const RunResult result = runUnprivileged(options);
        fs::permissions(tree.path(c.folder), fs::perms::owner_all);
        EXPECT_EQ(result.status, c.status) << result.transcript();
        EXPECT_TRUE(result.hasErrorLine(c.shown)) << result.transcript();
        const Replaced replaced = expectNothingLost(tree);
        EXPECT_FALSE(replaced.summary);
        EXPECT_FALSE(replaced.hello);
    }
}

TEST(InputKind, ALogLinkThatLeadsNowhereIsSkippedAsMissing) {
    BbsTree tree("dangling-log");
    writeFaultTree(tree);
    fs::remove(tree.path("LOGS/TNET.LOG"));
    fs::create_symlink(tree.path("LOGS/GONE.LOG"), tree.path("LOGS/TNET.LOG"));

    const RunResult result = testsupport::runProgram(runIn(tree));
    EXPECT_EQ(result.status, 0) << result.transcript();
    EXPECT_TRUE(result.hasLine("C:\\LOGS\\TNET.LOG not found - skipping.")) << result.transcript();
    const Replaced replaced = expectNothingLost(tree);
    EXPECT_TRUE(replaced.summary && replaced.hello);
}

// ---- One version of each log for both passes ----------------------------------

// Runs the program and, as soon as it opens `opened`, does `meanwhile`. The
// run opens each log once, so whatever `meanwhile` does to that log comes
// after the open both passes read from. (The opening of another hub's log
// tells nothing of this one: the hubs are scanned on workers in any order.)
RunResult runChangingALog(const BbsTree& tree, const fs::path& opened,
                          const std::function<void()>& meanwhile) {
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    EXPECT_GE(watch, 0) << std::strerror(errno);
    EXPECT_GE(::inotify_add_watch(watch, opened.c_str(), IN_OPEN), 0) << std::strerror(errno);
    std::atomic<bool> runEnded{false};
    bool changed = false;
    std::thread changer([&] {
        char event[sizeof(inotify_event) + 256];
        pollfd ready{watch, POLLIN, 0};
        // Until the log is opened, or the run ends without opening it.
        while (!runEnded.load()) {
            if (::poll(&ready, 1, 50) > 0 && ::read(watch, event, sizeof event) > 0) {
                meanwhile();
                changed = true;
                return;
            }
        }
    });
    const RunResult result = testsupport::runProgram(runIn(tree));
    runEnded = true;
    changer.join();
    ::close(watch);
    EXPECT_TRUE(changed) << opened << " was never opened";
    return result;
}

TEST(OneOpenPerLog, ALogReplacedOrRemovedBetweenThePassesIsReadAsFirstSeen) {
    struct Case {
        const char* name;
        std::function<void(const BbsTree&)> change;
    };
    const std::vector<Case> cases = {
        {"replaced by an empty log",
         [](const BbsTree& tree) {
             tree.write("LOGS/NEW.LOG", "");
             fs::rename(tree.path("LOGS/NEW.LOG"), tree.path("LOGS/TNET.LOG"));
         }},
        {"removed", [](const BbsTree& tree) { fs::remove(tree.path("LOGS/TNET.LOG")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        // A second hub whose log is long enough to take a while to read, so
        // that the change mostly lands between the two passes.
        writeFaultTree(tree);
        std::string config = tree.read("WC/KESTRAL.CFG");
        config +=
            "LOGFILE=C:\\LOGS\\SECOND.LOG\r\nLOGTYPE=TNET\r\nHUBID=NET2\r\n"
            "NETNAME=Second Net\r\n";
        tree.write("WC/KESTRAL.CFG", config);
        {
            std::ofstream second(tree.path("LOGS/SECOND.LOG"), std::ios::binary);
            const std::string filler(4096, 'x');
            for (int i = 0; i < 16 * 1024; ++i) second << filler << "\r\n";
        }

        const RunResult result =
            runChangingALog(tree, tree.path("LOGS/TNET.LOG"), [&] { c.change(tree); });
        EXPECT_EQ(result.status, 0) << result.transcript();
        const std::string summary = tree.read(kSummary);
        // Conference 1 with its 12 messages in the first date column.
        EXPECT_NE(summary.find("Conference 1"), std::string::npos) << summary;
        EXPECT_NE(summary.find("12"), std::string::npos) << summary;
        fs::remove(tree.path("LOGS/SECOND.LOG"));
    }
}

// ---- Lines without an end ----------------------------------------------------------

TEST(LongLines, ALogOfNulsWithoutALineEndIsReadInBoundedMemory) {
    BbsTree baselineTree("nul-baseline");
    writeFaultTree(baselineTree);
    const RunResult baseline = testsupport::runProgram(runIn(baselineTree));
    ASSERT_EQ(baseline.status, 0) << baseline.transcript();

    BbsTree tree("nul-log");
    writeFaultTree(tree);
    {
        std::ofstream log(tree.path("LOGS/TNET.LOG"), std::ios::binary | std::ios::app);
        const std::string nuls(1 << 20, '\0');
        for (int i = 0; i < 96; ++i)
            log.write(nuls.data(), static_cast<std::streamsize>(nuls.size()));
    }
    const RunResult result = testsupport::runProgram(runIn(tree));
    fs::remove(tree.path("LOGS/TNET.LOG"));
    EXPECT_EQ(result.status, 0) << result.transcript();
    const Replaced replaced = expectNothingLost(tree);
    EXPECT_TRUE(replaced.summary && replaced.hello);
    // The log's own lines before the NULs are still counted.
    EXPECT_NE(tree.read(kSummary).find("Conference 1"), std::string::npos);
    // 96 MB of NULs cost no more than a few buffers of the reader.
    EXPECT_LT(result.peakRssKb - baseline.peakRssKb, 8L << 10)
        << "peak " << result.peakRssKb << " kB, baseline " << baseline.peakRssKb << " kB";
}

}  // namespace
}  // namespace kestral::reliability
