/*
 * Opens text files by DOS name and reads them through a LineReader. A failed open throws a RunStop
 * carrying an error number, and must leave the reader without a file and the host's error code as
 * it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/drive_map.h"
#include "platform/dos/host_state.h"
#include "platform/dos/text_file.h"
#include "platform/text/line_reader.h"
#include "shared/run_stop.h"
#include "support/bbs_tree.h"
#include "support/host_environment.h"

namespace kestral::platform {
namespace {

using testsupport::BbsTree;
using testsupport::ScopedEnv;

TEST(OpenText, OpensByDosNameInAnyCase) {
    BbsTree tree;
    ScopedEnv drives("KESTRAL_DRIVES", tree.drives());
    HostState host;
    host.drives = driveMapFromEnvironment();
    tree.write("Wc/Kestral.Cfg", "BBSNAME=Test\r\nHUB=1\r\n");
    LineReader reader;
    openText(host.drives, "c:\\WC\\KESTRAL.CFG", reader);
    std::vector<std::string> lines;
    std::string_view line;
    while (nextLine(reader, line)) lines.emplace_back(line);
    closeLines(reader);
    EXPECT_EQ(lines, (std::vector<std::string>{"BBSNAME=Test", "HUB=1"}));
}

TEST(OpenText, FailuresEndTheRunWithTheirErrorNumber) {
    BbsTree tree;
    ScopedEnv drives("KESTRAL_DRIVES", tree.drives());
    HostState host;
    host.drives = driveMapFromEnvironment();
    tree.write("WC/KESTRAL.CFG", "x");
    tree.makeFolder("WC/LOGS");
    // A missing file in an existing folder gives 53. A missing folder gives 76, as does a file
    // used as a folder. Naming a folder as the file gives 75, and a drive that is not mapped gives
    // 68.
    struct Case {
        std::string dos;
        int errorNumber;
    } cases[] = {
        {"C:\\WC\\MISSING.CFG", 53}, {"C:\\NOPE\\KESTRAL.CFG", 76}, {"C:\\WC\\KESTRAL.CFG\\X", 76},
        {"C:\\WC\\LOGS", 75},        {"Q:\\KESTRAL.CFG", 68},
    };
    for (const auto& c : cases) {
        LineReader reader;
        host.ecode = platform::ECode::Success;
        try {
            openText(host.drives, c.dos, reader);
            // Reached only when openText returns instead of throwing. ADD_FAILURE does not leave
            // the test, so the checks after the catch still run.
            ADD_FAILURE() << c.dos << " opened";
        } catch (const RunStop& stop) {
            EXPECT_EQ(stop.kind, StopKind::ErrorReport) << c.dos;
            EXPECT_EQ(numberOf(stop.errorNumber), c.errorNumber) << c.dos;
        }
        EXPECT_EQ(reader.file, kNoHostFile) << c.dos;
        EXPECT_EQ(host.ecode, platform::ECode::Success) << c.dos;
    }
}

}  // namespace
}  // namespace kestral::platform
