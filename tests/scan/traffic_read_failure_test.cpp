// A log whose reading fails part-way ends the run instead of passing for a
// shorter log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scan/platinum_traffic.h"
#include "scan/viamail_traffic.h"
#include "scan/wcgate_traffic.h"
#include "scan/wcuucp_traffic.h"
#include "shared/run_stop.h"
#include "support/scan_fixture.h"

namespace kestral::scan {
namespace {

enum class Scanner { Platinum, ViaMail, Wcuucp, WcGate };

TEST(TrafficReadFailure, EndsTheRunThroughTheErrorReport) {
    // A regular file whose first read fails: the process's own memory, read
    // from address 0, which nothing maps (EIO).
    const std::filesystem::path failing = "/proc/self/mem";
    if (!std::filesystem::is_regular_file(failing)) GTEST_SKIP() << "no " << failing;
    const std::vector<std::string> names;
    const ConferenceNameIndex index = indexConferenceNames(names, 0);
    for (Scanner scanner :
         {Scanner::Platinum, Scanner::ViaMail, Scanner::Wcuucp, Scanner::WcGate}) {
        RunContext ctx = testsupport::trafficContext();
        platform::LineReader reader;
        ASSERT_EQ(platform::openLines(reader, failing.string()), 0);
        try {
            switch (scanner) {
                case Scanner::Platinum:
                    countPlatinumTraffic(ctx, reader);
                    break;
                case Scanner::ViaMail:
                    countViaMailTraffic(ctx, reader, " NET1 ");
                    break;
                case Scanner::Wcuucp:
                    countWcuucpTraffic(ctx, reader, index);
                    break;
                case Scanner::WcGate:
                    countWcGateTraffic(ctx, reader);
                    break;
            }
            ADD_FAILURE() << "scanner " << static_cast<int>(scanner) << " did not stop";
        } catch (const RunStop& stop) {
            EXPECT_EQ(stop.kind, StopKind::ErrorReport);
            EXPECT_NE(stop.errorNumber, 0);
        }
        platform::closeLines(reader);
    }
}

}  // namespace
}  // namespace kestral::scan
