// Locating and reading MAKEWILD.DAT.
#include "bbsdata/makewild.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/run_stop.h"
#include "support/bbs_tree.h"
#include "support/host_environment.h"
#include "support/host_kind.h"

namespace kestral::bbsdata {
namespace {

using testsupport::BbsTree;
using testsupport::makewildBytes;
using testsupport::MakewildSpec;
using testsupport::ScopedCwd;
using testsupport::ScopedEnv;

// Drive C is a fresh folder; the test's working directory is C:\WORK there;
// WCHOME and PATH are set as given, unset otherwise.
struct MakewildFixture {
    BbsTree tree{"mw"};
    platform::HostState host;
    MakewildInfo makewild;

    MakewildFixture() {
        tree.makeFolder("WORK");
        // Index 2 is drive C. readOutcome names the drives a second time, through KESTRAL_DRIVES,
        // for the length of the call.
        host.drives.hostRoot[2] = tree.root.string();
    }
};

// The outcome of readMakewild with the environment and working directory of
// the fixture: nullopt when it returned, else how it stopped.
std::optional<RunStop> readOutcome(MakewildFixture& f, const std::optional<std::string>& wchome,
                                   const std::optional<std::string>& path) {
    // These four have to be named variables: an unnamed temporary would be gone at the end of its
    // own line, before readMakewild runs.
    ScopedEnv drives("KESTRAL_DRIVES", f.tree.drives());
    ScopedEnv home("WCHOME", wchome);
    ScopedEnv search("PATH", path);
    ScopedCwd here(f.tree.path("WORK"));
    try {
        // On a stop the assignment does not take place, so f.makewild keeps its defaults. f.host
        // is passed itself, so the caller can still look at its ecode afterwards.
        f.makewild = readMakewild(f.host);
        return std::nullopt;
    } catch (const RunStop& stop) {
        return stop;
    }
}

// A version of 0 marks a case that stops; the limits and the name are then not compared, and
// stopMessage is. In the other cases stopMessage plays no part.
struct ContentCase {
    std::string name;
    MakewildSpec spec;
    int version;  // 0 when the run stops
    std::int32_t maxConference;
    std::int32_t maxFileAreas;
    std::string bbsName;
    std::string stopMessage;  // the error report's message when the run stops
};

TEST(ReadMakewild, TakesVersionNameAndLimitsOrStopsWithItsMessage) {
    const std::string noConference = "Unable to determine maximum conference number.";
    const std::string noAreas = "Unable to determine maximum file areas number.";
    const std::string name30(30, 'B');
    // The version text decides what is supported: "V3.5" contains "3." and passes, "34" does not,
    // and a bare "4" is enough for version 4. Each limit may run from 1 to 1000 in version 3 and
    // to 32760 in version 4. The conference limit is judged first, so 0 conferences with 5000 file
    // areas gives the conference message. In the short file both limits read as 0x2020, which is
    // 8224 and within the version 4 range.
    const std::vector<ContentCase> cases = {
        {"version 4.10", {4, "4.10", "The Roost", 300, 120}, 4, 300, 120, "The Roost", ""},
        {"version 4", {4, "4", "Four", 10, 9}, 4, 10, 9, "Four", ""},
        {"version 3.30", {3, "3.30", "Three", 250, 40}, 3, 250, 40, "Three", ""},
        {"version V3.5", {3, "V3.5", "Vee", 5, 5}, 3, 5, 5, "Vee", ""},
        {"version 2.1",
         {.layout = 3, .versionText = "2.1"},
         0,
         0,
         0,
         "",
         "Unsupported MAKEWILD version: 2.1"},
        {"version 34 holds no 3.",
         {.layout = 3, .versionText = "34"},
         0,
         0,
         0,
         "",
         "Unsupported MAKEWILD version: 34"},
        {"no version text", {.versionText = ""}, 0, 0, 0, "", "Unsupported MAKEWILD version: "},
        {"version 3 at its limit", {3, "3.30", "L", 1000, 1000}, 3, 1000, 1000, "L", ""},
        {"version 3 above its limit", {3, "3.30", "L", 1001, 10}, 0, 0, 0, "", noConference},
        {"version 4 at its limit", {4, "4.10", "L", 32760, 32760}, 4, 32760, 32760, "L", ""},
        {"version 4 above its limit", {4, "4.10", "L", 32761, 10}, 0, 0, 0, "", noConference},
        {"file areas above the limit", {4, "4.10", "L", 10, 32761}, 0, 0, 0, "", noAreas},
        {"no file areas", {3, "3.30", "L", 10, 0}, 0, 0, 0, "", noAreas},
        {"both out of range: the conference message",
         {3, "3.30", "L", 0, 5000},
         0,
         0,
         0,
         "",
         noConference},
        {"a 30-character name", {4, "4.10", name30, 1, 1}, 4, 1, 1, name30, ""},
        {"a name of 31 characters is empty", {4, "4.10", name30 + "X", 1, 1}, 4, 1, 1, "", ""},
        // Bytes past the end of a short file read as blanks: each limit is 0x2020.
        {"a short file", {4, "4.10", "Short", 1, 1, 1100}, 4, 8224, 8224, "Short", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakewildFixture f;
        // WORK is the current directory during the call, and with WCHOME and PATH unset the file
        // can be found nowhere else.
        f.tree.write("WORK/MAKEWILD.DAT", makewildBytes(c.spec));
        auto stop = readOutcome(f, std::nullopt, std::nullopt);
        if (c.version == 0) {
            // An ASSERT, because the lines below dereference stop; it ends the whole test, not
            // just this case.
            ASSERT_TRUE(stop);
            EXPECT_EQ(stop->kind, StopKind::ErrorReport);
            EXPECT_EQ(stop->errorNumber, ErrorNumber::None);
            EXPECT_EQ(stop->message, c.stopMessage);
            continue;
        }
        // The message is streamed only when the assertion fails, which is when stop holds a value.
        ASSERT_FALSE(stop) << stop->message;
        EXPECT_EQ(f.makewild.packageVersion, c.version);
        EXPECT_EQ(f.makewild.maxConference, c.maxConference);
        EXPECT_EQ(f.makewild.maxFileAreas, c.maxFileAreas);
        EXPECT_EQ(f.makewild.bbsName, c.bbsName);
    }
}

struct LocateCase {
    std::string name;
    std::string fileAt;                 // folder of MAKEWILD.DAT in the tree
    std::optional<std::string> wchome;  // "@" stands for the tree's host folder
    std::optional<std::string> path;
    std::string home;
};

// WCHOME is tried first, then the current directory, then the PATH. A WCHOME given as a DOS path
// is kept as written, so "c:\wc" gives "c:\wc\", while the PATH entry "c:\bbs" comes back as
// "C:\BBS\". A host folder is turned into its DOS name. The result ends in exactly one backslash,
// whether or not the setting had one.
TEST(ReadMakewild, FindsTheHomeDirectoryThroughWchomeTheCurrentDirectoryOrThePath) {
    const std::vector<LocateCase> cases = {
        {"WCHOME without a final backslash", "WC", "C:\\WC", std::nullopt, "C:\\WC\\"},
        {"WCHOME with a final backslash", "WC", "C:\\WC\\", std::nullopt, "C:\\WC\\"},
        {"WCHOME keeps its case", "WC", "c:\\wc", std::nullopt, "c:\\wc\\"},
        {"WCHOME as a host folder", "WC", "@/WC", std::nullopt, "C:\\WC\\"},
        {"WCHOME without the file: the current directory", "WORK", "C:\\WC", std::nullopt,
         "C:\\WORK\\"},
        {"the current directory", "WORK", std::nullopt, "C:\\WC", "C:\\WORK\\"},
        {"a DOS PATH", "BBS", "C:\\WC", "C:\\DOS;c:\\bbs", "C:\\BBS\\"},
        {"a DOS PATH entry with a final backslash", "BBS", std::nullopt, "C:\\BBS\\", "C:\\BBS\\"},
        {"a POSIX PATH", "BBS", std::nullopt, "@/DOS:@/BBS", "C:\\BBS\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On Windows WCHOME and PATH are DOS texts only: no host folder cases.
        const bool namesHostFolder = (c.wchome && c.wchome->find('@') != std::string::npos) ||
                                     (c.path && c.path->find('@') != std::string::npos);
        if (testsupport::kWindowsHost && namesHostFolder) continue;
        MakewildFixture f;
        // Replaces every "@", as a POSIX PATH can hold several: "@/DOS:@/BBS" becomes two host
        // folders under the tree's root.
        auto host = [&](std::string text) {
            for (auto at = text.find('@'); at != std::string::npos; at = text.find('@'))
                text.replace(at, 1, f.tree.root.string());
            return text;
        };
        // Both folders exist in every case, so a search that passes over them does so because the
        // file is not in them, not because the folder is missing.
        f.tree.makeFolder("DOS");
        f.tree.makeFolder("WC");
        f.tree.write(c.fileAt + "/MAKEWILD.DAT", makewildBytes({}));
        auto stop = readOutcome(f, c.wchome ? std::optional(host(*c.wchome)) : std::nullopt,
                                c.path ? std::optional(host(*c.path)) : std::nullopt);
        ASSERT_FALSE(stop) << stop->message << " ECode " << numberOf(f.host.ecode);
        EXPECT_EQ(f.makewild.homeDirectory, c.home);
        // The full name is the home directory and the file name simply joined, which works only
        // because the directory ends in a backslash.
        EXPECT_EQ(f.makewild.fileName, c.home + "MAKEWILD.DAT");
    }
}

// Two rounds, one without a PATH and one whose PATH has an empty entry in the middle. The file
// lies in C:\WC, behind that entry, and is still not found: the empty entry ends the search.
TEST(ReadMakewild, FoundNowhereLeavesTheFailedPathSearchInECode) {
    for (std::optional<std::string> path :
         {std::optional<std::string>(), std::optional<std::string>("C:\\DOS;;C:\\WC")}) {
        SCOPED_TRACE(path.value_or("no PATH"));
        MakewildFixture f;
        f.tree.write("WC/MAKEWILD.DAT", makewildBytes({}));  // behind the empty PATH entry
        // C:\NOWHERE is not made in the tree and WORK holds no file, so the first two places fail
        // and the PATH is left to decide.
        auto stop = readOutcome(f, "C:\\NOWHERE", path);
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->kind, StopKind::ErrorReport);
        EXPECT_EQ(stop->message, "Unable to locate MAKEWILD.DAT in the DOS path.");
        // The stop carries no file error of its own kind; the reason stays behind in the host's
        // ecode, with or without a PATH.
        EXPECT_EQ(f.host.ecode, platform::ECode::FileNotFound);
    }
}

}  // namespace
}  // namespace kestral::bbsdata
