// The framed progress screen: borders, side bars, titles and the separator.
#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "support/console_capture.h"

namespace kestral::console {
namespace {

using kestral::testsupport::ConsoleCapture;
using kestral::testsupport::shownOn;

// Builds a full horizontal line of the frame: 1 + 77 + 1 = 79 characters, for columns 1 to 79. The
// codes are those of PC code page 437 and lie above 127, so they are passed as unsigned char and
// cast only when stored.
std::string rule(unsigned char left, unsigned char middle, unsigned char right) {
    return std::string(1, static_cast<char>(left)) + std::string(77, static_cast<char>(middle)) +
           std::string(1, static_cast<char>(right));
}

TEST(Frame, BordersAndSideBarsFillColumns1To79) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx, 25, kestral::testsupport::kColour);
    drawFrame(ctx);

    EXPECT_EQ(rowText(ctx.screen, 1, 1, 79), rule(201, 205, 187));
    EXPECT_EQ(rowText(ctx.screen, 25, 1, 79), rule(200, 205, 188));
    for (int row = 2; row <= 24; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cellAt(ctx.screen, row, 1)->ch, 186);
        EXPECT_EQ(cellAt(ctx.screen, row, 79)->ch, 186);
    }
    // Column 80 stays blank on the border rows too, which is why this loop starts at 1 and ends at
    // 25.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(cellAt(ctx.screen, row, 80)->ch, ' ');
    // The frame is drawn in 7 on 0 as mapped for a colour display.
    EXPECT_EQ(kestral::testsupport::coloursAt(ctx, 1, 1),
              (kestral::testsupport::CellColours{11, 1}));
    // A cell inside the frame has the same colours as the border, so the background is filled and
    // not just the edges.
    EXPECT_EQ(kestral::testsupport::coloursAt(ctx, 12, 40),
              (kestral::testsupport::CellColours{11, 1}));
    EXPECT_EQ(ctx.screen.scrollBottom, 25);
}

// Title n belongs on row n + 1 even if an earlier one is empty: "First", "", "Third" leaves row 3
// without text and puts the separator on row 5. With no titles there is no separator; the 0 in
// that case matches none of the rows checked.
TEST(Frame, TitlesKeepTheirRowsAndTheSeparatorFollowsTheLastOne) {
    struct Case {
        const char* title1;
        const char* title2;
        const char* title3;
        int separatorRow;
    };
    const Case cases[] = {
        {" KESTRAL version 2.59 ", "credits one", "credits two", 5},
        {"First", "", "Third", 5},
        {"First", "Second", "", 4},
        {"First", "", "", 3},
        {"", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title1) + "|" + c.title2 + "|" + c.title3);
        ConsoleState ctx;
        ConsoleCapture capture(ctx);
        ctx.title1 = c.title1;
        ctx.title2 = c.title2;
        ctx.title3 = c.title3;
        drawFrame(ctx);
        EXPECT_EQ(shownOn(ctx, 2), trimBlanks(c.title1));
        // With only the first title set, row 3 holds the separator, so it cannot be compared with
        // the empty second title.
        if (c.separatorRow != 3) {
            EXPECT_EQ(shownOn(ctx, 3), c.title2);
        }
        for (int row = 3; row <= 5; ++row) {
            const bool titleRow =
                (row == 3 && c.title2[0] != '\0') || (row == 4 && c.title3[0] != '\0');
            // Title rows were compared above or hold text between the bars. For "First", "Second",
            // "" row 3 is skipped, row 4 must be the separator and row 5 only side bars.
            if (titleRow) continue;
            const std::string expected = row == c.separatorRow
                                             ? rule(204, 205, 185)
                                             : "\xBA" + std::string(77, ' ') + "\xBA";
            EXPECT_EQ(rowText(ctx.screen, row, 1, 79), expected) << "row " << row;
        }
    }
}

TEST(Frame, HerculesAdapterDrawsTheBottomBorderOnRow24) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx, 25, kestral::testsupport::kHercules);
    drawFrame(ctx);
    EXPECT_EQ(ctx.screenRows, 24);
    EXPECT_EQ(rowText(ctx.screen, 24, 1, 79), rule(200, 205, 188));
    // The capture offers 25 rows, but the frame uses 24 and must leave the last one untouched.
    EXPECT_EQ(rowText(ctx.screen, 25, 1, 79), std::string(79, ' '));
}

TEST(Frame, TooFewRowsReportedIsTakenAs24) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx, 0, kestral::testsupport::kColour);
    drawFrame(ctx);
    EXPECT_EQ(ctx.screenRows, 24);
    EXPECT_EQ(rowText(ctx.screen, 24, 1, 79), rule(200, 205, 188));
}

}  // namespace
}  // namespace kestral::console
