// Status lines, row clearing and the colour rules for colour and monochrome.
#include <gtest/gtest.h>

#include <string>

#include "console/colour_rules.h"
#include "console/screen.h"
#include "support/console_capture.h"

namespace kestral::console {
namespace {

using kestral::testsupport::CellColours;
using kestral::testsupport::coloursAt;
using kestral::testsupport::ConsoleCapture;
using kestral::testsupport::shownOn;

// The first column is 40 minus half the length, rounded down: 5 characters give 40 - 2 = 38, 4
// give the same 38, and 76 give 40 - 38 = 2. Longer text is cut to 76 before it is centred, so 77
// characters also start at column 2.
TEST(ShowStatus, CentresOnColumn40AndCutsAt76) {
    struct Case {
        std::string text;
        int column;
        std::string kept;
    };
    const std::string long80 = std::string(40, 'a') + std::string(40, 'b');
    const Case cases[] = {
        {"ABCDE", 38, "ABCDE"},
        {"ABCD", 38, "ABCD"},
        {std::string(76, 'x'), 2, std::string(76, 'x')},
        {long80, 2, long80.substr(0, 76)},
        {std::string(77, 'y'), 2, std::string(76, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ConsoleState ctx;
        ConsoleCapture capture(ctx);
        drawFrame(ctx);
        showStatus(ctx, 12, c.text);
        EXPECT_EQ(rowText(ctx.screen, 12, c.column, c.column + int(c.kept.size()) - 1), c.kept);
        // Text starting at column 2 touches the side bar (186) in column 1. Shorter text must have
        // a blank before it.
        EXPECT_EQ(cellAt(ctx.screen, 12, c.column - 1)->ch, c.column == 2 ? 186 : ' ');
        // Nothing of the text beyond the 76 characters kept.
        EXPECT_EQ(cellAt(ctx.screen, 12, c.column + int(c.kept.size()))->ch, ' ');
        // The longest text ends at column 77, which leaves column 78 blank and the right bar
        // untouched.
        EXPECT_EQ(cellAt(ctx.screen, 12, 79)->ch, 186);
    }
}

// A status line writes only its own cells; a caller that wants the old text gone must clear the
// row first.
TEST(ShowStatus, LeavesTheRestOfTheRowAlone) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx);
    drawFrame(ctx);
    // These 30 characters start at column 40 - 15 = 25, so column 40 holds the sixteenth, the "u"
    // of "found".
    showStatus(ctx, 10, "LOG1.LOG not found - skipping.");
    showStatus(ctx, 10, "X");  // column 40, inside the longer text
    EXPECT_EQ(shownOn(ctx, 10), "LOG1.LOG not foXnd - skipping.");
    showStatus(ctx, 11, "");
    EXPECT_EQ(shownOn(ctx, 11), "");
}

TEST(ClearRows, BlanksTheInteriorAndKeepsTheSideBars) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx, 25, kestral::testsupport::kColour);
    drawFrame(ctx);
    // Rows 21 and 24 are the neighbours of the cleared range and must keep their text.
    for (int row = 20; row <= 24; ++row) showStatus(ctx, row, std::string(76, '#'));
    // Cleared cells take the current colours, here 15 on 0 mapped to 14 on 1.
    setColours(ctx, 15, 0);
    clearRows(ctx, 22, 23);
    EXPECT_EQ(shownOn(ctx, 21), std::string(76, '#'));
    EXPECT_EQ(shownOn(ctx, 24), std::string(76, '#'));
    for (int row = 22; row <= 23; ++row) {
        EXPECT_EQ(rowText(ctx.screen, row, 1, 79), "\xBA" + std::string(77, ' ') + "\xBA");
        EXPECT_EQ(coloursAt(ctx, row, 2), (CellColours{14, 1}));  // in the current colours
    }

    // A bottom row beyond the screen is taken as the last screen row.
    clearRows(ctx, 24, 40);
    EXPECT_EQ(shownOn(ctx, 24), "");
    // Row 25 is the bottom border. Being inside the clamped range it loses its horizontal line,
    // but the two corners in columns 1 and 79 stay.
    EXPECT_EQ(rowText(ctx.screen, 25, 1, 79), "\xC8" + std::string(77, ' ') + "\xBC");
}

// With no frame drawn beforehand, clearRows itself has to find out the number of rows, and the
// bottom row 30 is then limited to 25.
TEST(ClearRows, OnTheBareScreenAsksTheDisplayForItsRows) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx, 25);
    clearRows(ctx, 20, 30);
    EXPECT_EQ(ctx.screenRows, 25);
    EXPECT_EQ(ctx.screen.rows, 25);
    EXPECT_EQ(rowText(ctx.screen, 25, 2, 78), std::string(77, ' '));
}

TEST(Colours, MappingForColourAndMonochromeDisplays) {
    struct Case {
        int flags;
        int fg, bg;
        int wantFg, wantBg;
    };
    const int colour = kestral::testsupport::kColour;
    const int mono = kestral::testsupport::kMonochrome;
    // On colour, a background of 0 becomes 1, with 7 turned into 11 and 15 into 14; the pairs with
    // another background pass unchanged. On monochrome, background 7 gives 0 on 7; otherwise
    // foregrounds above 7 give 15 and the rest 7, on 0.
    const Case cases[] = {
        {colour, 7, 0, 11, 1},
        {colour, 11, 0, 11, 1},
        {colour, 15, 0, 14, 1},
        {colour, 14, 0, 14, 1},
        {colour, 14, 1, 14, 1},
        {colour, 0, 7, 0, 7},
        {colour, 4, 2, 4, 2},
        {mono, 7, 0, 7, 0},
        {mono, 11, 0, 15, 0},
        {mono, 15, 0, 15, 0},
        {mono, 3, 5, 7, 0},
        {mono, 0, 7, 0, 7},
        {mono, 14, 7, 0, 7},
        {mono, 8, 1, 15, 0},
        {colour | kestral::testsupport::kHercules, 15, 0, 14, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flags " << c.flags << ": " << c.fg << " on " << c.bg);
        // The mapping is checked alone first, then through setColours and a drawn cell, so a
        // failure shows which of the two is at fault.
        const ColourPair pair = adjustColours(c.flags, c.fg, c.bg);
        EXPECT_EQ(pair.fg, c.wantFg);
        EXPECT_EQ(pair.bg, c.wantBg);

        // What a status line is drawn in after setColours.
        ConsoleState ctx;
        ConsoleCapture capture(ctx, 25, c.flags);
        setColours(ctx, c.fg, c.bg);
        showStatus(ctx, 12, "Reading configuration file");
        EXPECT_EQ(coloursAt(ctx, 12, 40), (CellColours{c.wantFg, c.wantBg}));
    }
}

TEST(Colours, DirectColoursSkipTheMapping) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx, 25, kestral::testsupport::kMonochrome);
    drawFrame(ctx);
    // The monochrome mapping leaves no background of 1, so finding 14 on 1 in the cell means it
    // was bypassed.
    setColoursDirect(ctx, 14, 1);
    showStatus(ctx, 15, "Output file is complete.");
    EXPECT_EQ(coloursAt(ctx, 15, 40), (CellColours{14, 1}));
}

TEST(Colours, EachColourChangeAsksTheDisplayAgain) {
    ConsoleState ctx;
    ConsoleCapture capture(ctx, 25, kestral::testsupport::kColour);
    setColours(ctx, 15, 0);
    EXPECT_EQ(ctx.screenRows, 25);
    // The display changes between two identical calls. The second must pick up 50 rows and keep 15
    // on 0, where a colour display makes it 14 on 1.
    ctx.fixedRows = 50;
    ctx.fixedFlags = kestral::testsupport::kMonochrome;
    setColours(ctx, 15, 0);
    EXPECT_EQ(ctx.screenRows, 50);
    EXPECT_EQ(ctx.videoFlags, 0);
    EXPECT_EQ(ctx.foreground, 15);
    EXPECT_EQ(ctx.background, 0);
    // Row 48 exists only if the screen has really grown past 25 rows.
    showStatus(ctx, 48, "deep row");
    EXPECT_EQ(shownOn(ctx, 48), "deep row");
}

}  // namespace
}  // namespace kestral::console
