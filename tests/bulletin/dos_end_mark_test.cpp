// The DOS end-of-file mark (Ctrl-Z) that COPY CON and old editors leave at the
// end of a text file: KESTRAL.RIP and hub description files lose it, wherever
// else a Ctrl-Z stands it is copied like any other byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bulletin/line_buffer.h"
#include "bulletin/output_request.h"
#include "bulletin/rip_companion.h"
#include "bulletin/transfer_table.h"
#include "bulletin_test_support.h"
#include "platform/output_file.h"

namespace kestral::bulletin {
namespace {

using namespace testsupport;

struct EndMarkCase {
    std::string name;
    std::string file;
    std::vector<std::string> lines;  // the lines the file gives
};

// Both tests run through this table, so the two readers must agree. A mark goes when it is the
// very last byte or when it makes up the whole last line, ended or not. One mark at most is
// removed per file, and removing it leaves no empty line behind.
const std::vector<EndMarkCase> kCases = {
    {"mark as the last byte of the last line", "ONE\r\nTWO\x1A", {"ONE", "TWO"}},
    {"mark alone on the last line", "ONE\r\nTWO\r\n\x1A", {"ONE", "TWO"}},
    {"mark alone on the last line, ended", "ONE\r\nTWO\r\n\x1A\r\n", {"ONE", "TWO"}},
    {"nothing but the mark", "\x1A", {}},
    {"a mark with lines after it", "ONE\r\n\x1A\r\nTWO\r\n", {"ONE", "\x1A", "TWO"}},
    {"a mark before the last line end", "ONE\x1A\r\n", {"ONE\x1A"}},
    {"two marks at the end: only the last goes", "ONE\r\n\x1A\x1A", {"ONE", "\x1A"}},
    {"a mark line, then the mark as last byte", "ONE\r\n\x1A\r\n\x1A", {"ONE", "\x1A"}},
};

struct DosEndMark : WriterTest {};

TEST_F(DosEndMark, HubDescriptionFilesDropIt) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ctx.config.hubs.clear();
        addHub("@HUB.DSC", "");
        tree.write("HUB.DSC", c.file);
        LineBuffer buffer;
        platform::OutputFile unopened;  // the few lines here stay staged
        appendTransferTable(forBulletins(ctx), colourSetFor(ColourMode::Plain), buffer, unopened);

        std::vector<std::string> expected;
        const std::string lead = "   NO ACTIVITY       ";
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            expected.push_back((i == 0 ? lead : sp(21)) + c.lines[i]);
        expected.push_back(" ");
        const std::vector<std::string> hubLines = stagedLines(buffer, 2);
        EXPECT_EQ(hubLines, expected);
    }
}

TEST_F(DosEndMark, RipCompanionDropsIt) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        tree.write("KESTRAL.RIP", c.file);
        OutputRequest request;
        request.fileName = "C:\\OUT\\HELLO.RIP";
        platform::OutputFile file;
        platform::createOutput(ctx.host.drives, file, request.fileName);
        copyRipCompanion(forBulletins(ctx), request, file);
        // The companion goes through an open output file, so the commit has to come before the
        // read below.
        platform::commitOutput(file);
        EXPECT_EQ(tree.read("OUT/HELLO.RIP"), dosLines(c.lines));
    }
}

}  // namespace
}  // namespace kestral::bulletin
