#pragma once
// The BBS tree the fault tests break in one way each, the checks that nothing
// was lost, and the faults that need root: a small tmpfs mounted over a folder.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/bbs_tree.h"
#include "support/tmpfs.h"

namespace kestral::reliability {

using testsupport::BbsTree;
using testsupport::dosLines;
using testsupport::ScopedTmpfs;

// Under AddressSanitizer the program runs many times slower and holds freed
// memory for a while: the largest inputs are made smaller there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// The two bulletins of the tree, in C:\OUT, and what they held before the run.
inline constexpr std::string_view kSummary = "OUT/BULL5.TXT";
inline constexpr std::string_view kHello = "OUT/HELLO.BBS";
inline const std::string kEarlierSummary = "An earlier traffic summary\r\n";
inline const std::string kEarlierHello = "An earlier hello bulletin\r\n";

struct TreeOptions {
    std::string helloName = "C:\\OUT\\HELLO.BBS";
    std::string extraConfig;  // lines put before the hub
    bool earlierBulletins = true;
};

// A version 4 BBS with 20 conferences, one TNET hub with a description file,
// and a configuration that writes a plain summary and a colour hello bulletin;
// its 1996 log is years old, so the link-health lines are left aside.
inline void writeFaultTree(const BbsTree& tree, const TreeOptions& options = {}) {
    testsupport::MakewildSpec makewild;
    makewild.maxConference = 20;
    makewild.maxFileAreas = 50;
    tree.write("WC/MAKEWILD.DAT", testsupport::makewildBytes(makewild));
    std::vector<std::string> names;
    for (int i = 0; i <= 20; ++i) names.push_back("Conference " + std::to_string(i));
    tree.write("WC/CONFDESC.DAT",
               testsupport::confdescBytes(names, testsupport::confdescRecordSize(4, 50)));
    tree.write("WC/KESTRAL.CFG",
               "BBSNAME=Fault Test BBS\r\n"
               "BULLETIN=C:\\OUT\\BULL5.TXT\r\n"
               "HELLO=" +
                   options.helloName + "\r\n" + options.extraConfig +
                   "LOGFILE=C:\\LOGS\\TNET.LOG\r\nLOGTYPE=TNET\r\nHUBID=NET1\r\n"
                   "NETNAME=@C:\\WC\\NET1.DSC\r\nSTALEDAYS=0\r\n");
    tree.write("WC/NET1.DSC", dosLines({"First Net, the echomail backbone", "Polled nightly"}));
    tree.write("LOGS/TNET.LOG", dosLines({
                                    "Hub name: NET1",
                                    "TNET started 04-15-96 01:00",
                                    "IMPORT started",
                                    "12 messages into #1",
                                    "IMPORT completed successfully",
                                    "Completed on 96-04-15 01:05:00",
                                }));
    tree.makeFolder("OUT");
    if (options.earlierBulletins) {
        tree.write(kSummary, kEarlierSummary);
        tree.write(kHello, kEarlierHello);
    }
}

// The fault tree with more configuration lines, or with its hello bulletin
// written with a RIP header.
inline TreeOptions withConfig(std::string extra) {
    TreeOptions options;
    options.extraConfig = std::move(extra);
    return options;
}
inline TreeOptions ripHello() {
    TreeOptions options;
    options.helloName = "C:\\OUT\\HELLO.RIP";
    return options;
}

inline testsupport::RunOptions runIn(const BbsTree& tree) {
    testsupport::RunOptions options;
    options.env = tree.environment();
    options.cwd = tree.path("WC");
    return options;
}

// A summary or hello bulletin written to its end: its closing lines are there.
inline bool wholeSummary(const std::string& bytes) {
    return bytes.find("DAILY TOTALS:") != std::string::npos && bytes.ends_with("\r\n \r\n");
}
inline bool wholeHello(const std::string& bytes) {
    return bytes.find("see BULLETIN # 5") != std::string::npos &&
           bytes.ends_with("\xCD\xCD\xCD\r\n");
}

// Every bulletin is as it was or wholly replaced, and no temporary file is
// left in the output folder. Gives whether each was replaced.
struct Replaced {
    bool summary = false;
    bool hello = false;
};
inline Replaced expectNothingLost(const BbsTree& tree) {
    Replaced replaced;
    const std::string summary = tree.read(kSummary);
    const std::string hello = tree.read(kHello);
    replaced.summary = summary != kEarlierSummary;
    replaced.hello = hello != kEarlierHello;
    if (replaced.summary) {
        EXPECT_TRUE(wholeSummary(summary)) << "a cut summary:\n" << summary;
    }
    if (replaced.hello) {
        EXPECT_TRUE(wholeHello(hello)) << "a cut hello bulletin:\n" << hello;
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(tree.path("OUT"), ignored)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "BULL5.TXT" || name == "HELLO.BBS" || name == "HELLO.RIP" ||
                    name == "filler")
            << "left in the output folder: " << name;
    }
    return replaced;
}

// The last line of the error end the program printed (on standard error).
// The report's last line on standard error: the line that names the failing
// file in host terms ("kestral: C:\OUT\BULL5.TXT (...): ...") comes after it.
inline std::string lastErrorLine(const testsupport::RunResult& result) {
    for (auto line = result.errorLines.rbegin(); line != result.errorLines.rend(); ++line)
        if (!line->starts_with("kestral: ")) return *line;
    return {};
}

// The unprivileged account the permission faults run the program as.
inline constexpr uid_t kOtherAccount = 65534;
inline constexpr const char* kSetpriv = "/usr/bin/setpriv";

inline testsupport::RunResult runUnprivileged(testsupport::RunOptions options);

// Whether runUnprivileged can run the program: root needs setpriv (permission
// bits do not bind root), and the unprivileged account must be able to reach
// the built program (not so in a checkout under /root); any other account is
// unprivileged already.
inline bool canRunUnprivileged() {
    if (::geteuid() != 0) return true;
    static const bool can = [] {
        if (::access(kSetpriv, X_OK) != 0) return false;
        testsupport::RunOptions probe;
        probe.args = {"--version"};
        return runUnprivileged(probe).status == 0;
    }();
    return can;
}

// Runs the built program under an account that permission bits bind: nobody
// (through setpriv) when the tests run as root, else the tests' own account.
inline testsupport::RunResult runUnprivileged(testsupport::RunOptions options) {
    if (::geteuid() != 0) return testsupport::runProgram(options);
    const std::string id = std::to_string(kOtherAccount);
    std::vector<std::string> args = {"--reuid=" + id, "--regid=" + id, "--clear-groups",
                                     KESTRAL_BINARY};
    args.insert(args.end(), options.args.begin(), options.args.end());
    options.args = std::move(args);
    return testsupport::runExecutable(kSetpriv, options);
}

// A file grown until the file system holding it is full.
inline void fillUp(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string block(4096, 'f');
    for (int i = 0; i < 1 << 20 && out; ++i) out.write(block.data(), block.size());
    out.close();
    // What the block writes left: byte by byte.
    std::ofstream rest(file, std::ios::binary | std::ios::app);
    rest.rdbuf()->pubsetbuf(nullptr, 0);
    for (int i = 0; i < 4096 && rest; ++i) rest.put('f');
}

}  // namespace kestral::reliability
