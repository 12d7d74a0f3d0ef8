#include "bulletin/transfer_table.h"

#include <gtest/gtest.h>

#include "bulletin_test_support.h"

namespace kestral::bulletin {
namespace {

using namespace testsupport;

struct TransferTable : WriterTest {
    std::vector<std::string> staged(ColourMode mode) {
        LineBuffer buffer;
        platform::OutputFile unopened;  // the few lines here stay staged
        appendTransferTable(forBulletins(ctx), colourSetFor(mode), buffer, unopened);
        return stagedLines(buffer);
    }

    void fiveHubs() {
        addHub("NET ONE", "96120514:35");
        addHub("@HUB2.TXT", "96122509:05");
        addHub("@MISSING.TXT", "");
        addHub("@EMPTY.TXT", "96010100:00");
        addHub("@C:\\DESC\\FIRST.TXT", "96033123:59");
        tree.write("HUB2.TXT",
                   "First line\r\n\r\nThird line\r\n" + std::string(58, 'L') + "cut off here\r\n");
        tree.write("EMPTY.TXT", "");
        tree.write("DESC/FIRST.TXT", "\r\nSecond @0C@red@0B@\r\n");
    }
};

TEST_F(TransferTable, ColourModeNamesDescriptionFilesAndMissingOnes) {
    fiveHubs();
    const std::vector<std::string> expected = {
        "@0E@   Last Transfer                    Mail Network Description",
        "@0A@ =================   ==========================================================",
        // Hub 1, by name: odd hubs in @0B@; a day below 10 takes two blanks.
        "  @0B@Dec  5th  14:35    @0B@NET ONE",
        // Hub 2, a description file: first line with the date, empty lines
        // skipped, the rest indented to column 22, each cut to 58 characters.
        "  @0E@Dec 25th  09:05    @0E@First line",
        sp(21) + "@0E@Third line",
        sp(21) + "@0E@" + std::string(58, 'L'),
        " ",
        // Hub 3: no transfer, no description file.
        " @0C@  NO ACTIVITY       @0B@HUB DESCRIPTION FILE NOT FOUND",
        " ",
        // Hub 4: an empty description file shows nothing but the blank line.
        " ",
        // Hub 5: an empty first line still carries the date.
        "  @0B@Mar 31st  23:59    @0B@",
        sp(21) + "@0B@Second @0C@red@0B@",
        " ",
    };
    EXPECT_EQ(staged(ColourMode::Colour), expected);
}

TEST_F(TransferTable, PlainModeHasNoColourCodes) {
    fiveHubs();
    const std::vector<std::string> expected = {
        "   Last Transfer                    Mail Network Description",
        " =================   ==========================================================",
        "  Dec  5th  14:35    NET ONE",
        "  Dec 25th  09:05    First line",
        sp(21) + "Third line",
        sp(21) + std::string(58, 'L'),
        " ",
        "   NO ACTIVITY       HUB DESCRIPTION FILE NOT FOUND",
        " ",
        " ",
        "  Mar 31st  23:59    ",
        // Colour codes written by the operator pass through unchanged.
        sp(21) + "Second @0C@red@0B@",
        " ",
    };
    EXPECT_EQ(staged(ColourMode::Plain), expected);
}

TEST_F(TransferTable, NoHubsGivesTheHeadingOnly) {
    EXPECT_EQ(staged(ColourMode::Plain).size(), 2u);
}

}  // namespace
}  // namespace kestral::bulletin
