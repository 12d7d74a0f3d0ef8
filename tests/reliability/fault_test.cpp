// The built program on BBS trees broken in one way each: the output folder
// missing, read-only or full; inputs that cannot be read; damaged BBS data
// files; inputs far larger than any real one. Each run completes or ends with
// its message and exit status, without a crash, in bounded memory, and every
// bulletin that was there before is as it was or wholly replaced.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "reliability/fault_support.h"
#include "scan/mail_tools.h"

namespace kestral::reliability {
namespace {

using testsupport::RunResult;

TreeOptions withoutEarlierBulletins() {
    TreeOptions options;
    options.earlierBulletins = false;
    return options;
}

// ---- The output folder ------------------------------------------------------

TEST(OutputFolderFault, MissingFolderEndsWithTheErrorReportAndWritesNothing) {
    BbsTree tree("no-output-folder");
    writeFaultTree(tree, withoutEarlierBulletins());
    std::filesystem::remove_all(tree.path("OUT"));

    const RunResult result = testsupport::runProgram(runIn(tree));
    // Path not found (76): the hardware-error path, which names only the number.
    EXPECT_EQ(result.status, 2) << result.transcript();
    EXPECT_EQ(lastErrorLine(result), "++ TRACEBACK: 76") << result.transcript();
    EXPECT_FALSE(std::filesystem::exists(tree.path("OUT")));
}

TEST(OutputFolderFault, ReadOnlyFolderKeepsTheEarlierBulletins) {
    BbsTree tree("read-only-output");
    writeFaultTree(tree, withoutEarlierBulletins());
    ScopedTmpfs output(tree.path("OUT"), "1m");
    bool permissionsChanged = false;
    if (output.mounted) {
        tree.write(kSummary, kEarlierSummary);
        tree.write(kHello, kEarlierHello);
        ASSERT_TRUE(output.makeReadOnly()) << std::strerror(errno);
    } else if (::geteuid() != 0) {
        // Without root the folder's permission bits refuse the new file.
        tree.write(kSummary, kEarlierSummary);
        tree.write(kHello, kEarlierHello);
        std::filesystem::permissions(tree.path("OUT"), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
        permissionsChanged = true;
    } else {
        GTEST_SKIP() << output.why;
    }

    const RunResult result = testsupport::runProgram(runIn(tree));
    EXPECT_EQ(result.status, 2) << result.transcript();
    EXPECT_TRUE(result.hasErrorLine("DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY"))
        << result.transcript();
    const Replaced replaced = expectNothingLost(tree);
    EXPECT_FALSE(replaced.summary);
    EXPECT_FALSE(replaced.hello);
    if (permissionsChanged)
        std::filesystem::permissions(tree.path("OUT"), std::filesystem::perms::owner_all);
}

TEST(OutputFolderFault, FullDiskKeepsTheEarlierBulletins) {
    BbsTree tree("full-output");
    writeFaultTree(tree, withoutEarlierBulletins());
    ScopedTmpfs output(tree.path("OUT"), "64k");
    if (!output.mounted) GTEST_SKIP() << output.why;
    tree.write(kSummary, kEarlierSummary);
    tree.write(kHello, kEarlierHello);
    fillUp(tree.path("OUT/filler"));

    const RunResult result = testsupport::runProgram(runIn(tree));
    // Disk full is error 61: the error report with its traceback.
    EXPECT_EQ(result.status, 2) << result.transcript();
    EXPECT_TRUE(result.hasErrorLine("++ TRACEBACK: 61")) << result.transcript();
    const Replaced replaced = expectNothingLost(tree);
    EXPECT_FALSE(replaced.summary);
    EXPECT_FALSE(replaced.hello);
}

// ---- Inputs that exist but cannot be read -------------------------------------

TEST(UnreadableInput, AFolderInPlaceOfAFileEndsTheRunAndLosesNothing) {
    struct Case {
        const char* name;
        const char* folder;  // made where the file should be
        TreeOptions tree;
    };
    const std::vector<Case> cases = {
        {"hub log", "LOGS/TNET.LOG", TreeOptions{}},
        {"hub description file", "WC/NET1.DSC", TreeOptions{}},
        // The summary is written complete before the hello bulletin fails, and
        // is not put in place without it.
        {"RIP header template", "WC/KESTRAL.RIP", ripHello()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        writeFaultTree(tree, c.tree);
        std::filesystem::remove_all(tree.path(c.folder));
        tree.makeFolder(c.folder);
        tree.write("OUT/HELLO.RIP", kEarlierHello);

        const RunResult result = testsupport::runProgram(runIn(tree));
        // A folder where a file should be is error 75: the hardware-error path,
        // which names only the number.
        EXPECT_EQ(result.status, 2) << result.transcript();
        EXPECT_EQ(lastErrorLine(result), "++ TRACEBACK: 75") << result.transcript();
        const Replaced replaced = expectNothingLost(tree);
        EXPECT_FALSE(replaced.summary);
        EXPECT_FALSE(replaced.hello);
        EXPECT_EQ(tree.read("OUT/HELLO.RIP"), kEarlierHello);
    }
}

// ---- Damaged BBS data files ----------------------------------------------------

TEST(DamagedBbsData, EachEndsAsTheReadersRulesSay) {
    testsupport::MakewildSpec good;
    good.maxConference = 20;
    good.maxFileAreas = 50;
    testsupport::MakewildSpec unknownVersion = good;
    unknownVersion.versionText = "5.00";
    const std::string goodMakewild = testsupport::makewildBytes(good);
    const std::size_t record = testsupport::confdescRecordSize(4, 50);
    const std::string shortConfdesc =
        testsupport::confdescBytes({"Main Board"}, record).substr(0, record / 2);

    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        int status;
        std::string line;  // a line the run prints
        bool replaced;     // the bulletins were written
    };
    const std::vector<Case> cases = {
        // Blanks stand in for the missing bytes: a length byte of 32 is no version text.
        {"MAKEWILD.DAT of 0 bytes", "WC/MAKEWILD.DAT", "", 2,
         "Unsupported MAKEWILD version:", false},
        // Cut inside the header: the limits read as blanks (0x2020 = 8224), within range.
        {"MAKEWILD.DAT cut at 700 bytes", "WC/MAKEWILD.DAT", goodMakewild.substr(0, 700), 0,
         "Output files are complete.", true},
        {"MAKEWILD.DAT cut after one byte", "WC/MAKEWILD.DAT", goodMakewild.substr(0, 1), 2,
         "Unsupported MAKEWILD version:", false},
        {"MAKEWILD.DAT of an unknown version", "WC/MAKEWILD.DAT",
         testsupport::makewildBytes(unknownVersion), 2, "Unsupported MAKEWILD version: 5.00",
         false},
        // Conference 1's record lies past the end: its name reads as empty.
        {"CONFDESC.DAT shorter than a record", "WC/CONFDESC.DAT", shortConfdesc, 0,
         "Output files are complete.", true},
        // Conference 0 asked for first, from a record of NULs: the uninitialised file.
        {"CONFDESC.DAT of NULs shorter than a record", "WC/CONFDESC.DAT",
         std::string(record / 2, '\0'), 1, "UNITIALIZED File: CONFDESC.DAT found. Check MAKEWILD.",
         false},
    };
    const std::string conferenceZeroLog = dosLines({
        "Hub name: NET1",
        "TNET started 04-15-96 01:00",
        "IMPORT started",
        "12 messages into #0",
        "IMPORT completed successfully",
        "Completed on 96-04-15 01:05:00",
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        writeFaultTree(tree);
        tree.write(c.file, c.bytes);
        tree.write("LOGS/TNET.LOG", conferenceZeroLog);

        const RunResult result = testsupport::runProgram(runIn(tree));
        EXPECT_EQ(result.status, c.status) << result.transcript();
        // A run that completes says so on standard output, a failed one on
        // standard error.
        const auto& printed = c.status == 0 ? result.lines : result.errorLines;
        bool shown = false;
        for (const std::string& line : printed) shown = shown || line.starts_with(c.line);
        EXPECT_TRUE(shown) << "no line " << c.line << "\n" << result.transcript();
        const Replaced replaced = expectNothingLost(tree);
        EXPECT_EQ(replaced.summary, c.replaced);
        EXPECT_EQ(replaced.hello, c.replaced);
    }
}

// ---- Inputs far larger than any real one ------------------------------------------

// A file of `total` bytes made of `piece` repeated, written without holding it whole.
void writeRepeated(const std::filesystem::path& file, const std::string& piece,
                   std::uintmax_t total) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string block;
    while (block.size() < (1u << 20)) block += piece;
    for (std::uintmax_t written = 0; written < total;) {
        const std::uintmax_t n = std::min<std::uintmax_t>(block.size(), total - written);
        out.write(block.data(), static_cast<std::streamsize>(n));
        written += n;
    }
}

// Peak memory of the same run on the unbroken tree.
long baselineRssKb() {
    BbsTree tree("baseline");
    writeFaultTree(tree);
    const RunResult result = testsupport::runProgram(runIn(tree));
    EXPECT_EQ(result.status, 0) << result.transcript();
    return result.peakRssKb;
}

TEST(LargeInput, LogLineOf200MegabytesWithoutALineEnd) {
    const long baseline = baselineRssKb();
    BbsTree tree("long-line");
    writeFaultTree(tree);
    constexpr std::uintmax_t kLine = kSanitized ? 32u << 20 : 200u << 20;
    writeRepeated(tree.path("LOGS/TNET.LOG"), "Hub name: NET1 x", kLine);

    const RunResult result = testsupport::runProgram(runIn(tree));
    std::filesystem::remove(tree.path("LOGS/TNET.LOG"));
    EXPECT_EQ(result.status, 0) << result.transcript();
    EXPECT_TRUE(result.hasLine("Output files are complete.")) << result.transcript();
    const Replaced replaced = expectNothingLost(tree);
    EXPECT_TRUE(replaced.summary && replaced.hello);
    // The line is cut at its first 32,767 bytes and the rest read through the
    // reader's one buffer: memory does not follow the line's length.
    EXPECT_LT(result.peakRssKb - baseline, 8L << 10) << "peak " << result.peakRssKb << " kB";
}

TEST(LargeInput, LogOfRandomBytesForEveryMailTool) {
    BbsTree tree("random-log");
    std::string hubs;
    int hub = 1;
    for (const scan::MailTool& tool : scan::mailTools())
        hubs += "LOGFILE=C:\\LOGS\\RANDOM.LOG\r\nLOGTYPE=" + std::string(tool.name) +
                "\r\nHUBID=HUB" + std::to_string(hub++) + "\r\nNETNAME=" + std::string(tool.name) +
                " Net\r\n";
    writeFaultTree(tree, withConfig(hubs));
    std::mt19937 random(1996);
    std::string bytes(4u << 20, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    tree.write("LOGS/RANDOM.LOG", bytes);

    const RunResult result = testsupport::runProgram(runIn(tree));
    EXPECT_EQ(result.status, 0) << result.transcript();
    EXPECT_TRUE(result.hasLine("Output files are complete.")) << result.transcript();
    const Replaced replaced = expectNothingLost(tree);
    EXPECT_TRUE(replaced.summary && replaced.hello);
}

TEST(LargeInput, ConfigurationOf100000Lines) {
    struct Case {
        const char* name;
        std::string line;  // repeated 100,000 times before the hub
        int status;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"remarks", "; a remark the reader passes over", 0, "Output files are complete."},
        {"conference lists", "HIGHLIGHT=1-5,7,9", 0, "Output files are complete."},
        {"hubs", "LOGFILE=C:\\LOGS\\TNET.LOG", 1,
         "Configuration file: KESTRAL.CFG bad format. See documentation."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        std::string many;
        many.reserve(100000 * (c.line.size() + 2));
        for (int i = 0; i < 100000; ++i) many += c.line + "\r\n";
        writeFaultTree(tree, withConfig(many));

        const RunResult result = testsupport::runProgram(runIn(tree));
        EXPECT_EQ(result.status, c.status) << result.transcript();
        EXPECT_TRUE(c.status == 0 ? result.hasLine(c.shown) : result.hasErrorLine(c.shown))
            << result.transcript();
        const Replaced replaced = expectNothingLost(tree);
        EXPECT_EQ(replaced.summary, c.status == 0);
    }
}

TEST(LargeInput, RipTemplateOf50Megabytes) {
    const long baseline = baselineRssKb();
    BbsTree tree("large-rip");
    writeFaultTree(tree, ripHello());
    constexpr std::uintmax_t kTemplate = kSanitized ? 16u << 20 : 50u << 20;
    const std::string ripLine = "!|1K|*|L00000000|c0F|Y06000400|@0C0FKestral header line\r\n";
    writeRepeated(tree.path("WC/KESTRAL.RIP"), ripLine, kTemplate);
    tree.write("OUT/HELLO.RIP", kEarlierHello);

    const RunResult result = testsupport::runProgram(runIn(tree));
    std::filesystem::remove(tree.path("WC/KESTRAL.RIP"));
    EXPECT_EQ(result.status, 0) << result.transcript();
    const std::string hello = tree.read("OUT/HELLO.RIP");
    std::filesystem::remove(tree.path("OUT/HELLO.RIP"));
    EXPECT_GT(hello.size(), kTemplate);
    EXPECT_TRUE(hello.starts_with(ripLine));
    EXPECT_TRUE(wholeHello(hello));
    // Copied through in chunks: memory does not follow the template's size.
    EXPECT_LT(result.peakRssKb - baseline, 16L << 10) << "peak " << result.peakRssKb << " kB";
}

}  // namespace
}  // namespace kestral::reliability
