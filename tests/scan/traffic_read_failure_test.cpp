// A log whose reading fails part-way ends the run instead of passing for a
// shorter log: every reader of both passes, each tool through the mail-tool
// table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos/error_codes.h"
#include "platform/text/line_reader.h"
#include "scan/mail_tools.h"
#include "shared/run_stop.h"
#include "support/scan_fixture.h"

namespace kestral::scan {
namespace {

using testsupport::forScan;
using testsupport::Pass;
using testsupport::ScanWorld;

// A log that gives its lines, then fails with an input/output error: the
// master side of a pseudo-terminal whose other side wrote the lines and
// closed. A reader opened on a file of the test's own is set to read it; the
// guard closes it.
struct FailingLog {
    testsupport::OpenLog opened{std::string_view(), "failing"};  // any file, for the reader
    platform::LineReader& reader = opened.reader;

    explicit FailingLog(const std::string& bytes) {
        int master = -1, slave = -1;
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "openpty failed";
            return;
        }
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        EXPECT_EQ(::write(slave, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(slave);
        // The reader opened on the file reads the terminal instead.
        ::close(static_cast<int>(reader.file));
        reader.file = master;
    }
    FailingLog(const FailingLog&) = delete;
    FailingLog& operator=(const FailingLog&) = delete;
};

// Lines no reader acts on, and enough of them to be read in more than one go.
std::string ordinaryLines() {
    std::string bytes;
    for (int i = 0; i < 40; ++i)
        bytes += "an ordinary line of the log " + std::to_string(i) + "\r\n";
    return bytes;
}

TEST(TrafficReadFailure, EveryReaderEndsTheRunPartWayThroughTheLog) {
    for (const MailTool& tool : mailTools()) {
        for (Pass pass : {Pass::TransferDates, Pass::Traffic}) {
            SCOPED_TRACE(std::string(tool.name) +
                         (pass == Pass::TransferDates ? " transfer dates" : " traffic"));
            ScanWorld ctx = testsupport::trafficContext();
            HubEntry& hub = testsupport::addHub(ctx, tool.type, "NET1");
            FailingLog log(ordinaryLines());
            try {
                if (pass == Pass::TransferDates)
                    tool.transferDates(forScan(ctx), hub, log.reader);
                else
                    tool.traffic(forScan(ctx), hub, log.reader);
                ADD_FAILURE() << "the run went on";
            } catch (const RunStop& stop) {
                EXPECT_EQ(stop.kind, StopKind::ErrorReport);
                EXPECT_EQ(stop.errorNumber, platform::errorNumberOfErrno(EIO));
            }
            EXPECT_EQ(log.reader.readErrno, EIO);
        }
    }
}

}  // namespace
}  // namespace kestral::scan
