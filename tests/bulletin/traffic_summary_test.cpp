/*
 * Checks the detailed bulletin, from the name box through the hub table and the conference rows to
 * the daily totals. The fixture puts counts and dates into ctx.results and names into
 * CONFDESC.DAT; writeOutput then turns a BULLETIN line into a file that the tests read back. Some
 * tests compare the whole file, others look for one row in it. The rest cover the cases in which
 * an existing file has to stay as it was: a line that is too short and a run that stops midway.
 */
#include "bulletin/traffic_summary.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "bulletin_test_support.h"
#include "shared/run_stop.h"

namespace kestral::bulletin {
namespace {

using namespace testsupport;

// One date column of a row: colour, 6-character count, colour, 4-character count, blank.
std::string cell(const std::string& colour, const std::string& in6, const std::string& out4) {
    // Pads nothing, so callers pass counts already filled to 6 and 4 characters. With the blank a
    // cell is 11 columns wide, the width of one date in the heading. An empty colour gives the
    // plain form.
    return colour + in6 + colour + out4 + " ";
}

struct TrafficSummary : WriterTest {
    // Conferences 0, 2, 5 and 10 have traffic; 1 has none.
    void busyBoard() {
        // A name's position is its conference number. The last one, number 10, is 25 characters
        // long and fills the name field without padding.
        writeConfdesc({"Main Board", "Quiet", "@0E@Sysop@0B@ Chat", "Three", "Four", "Echo Five",
                       "Six", "Seven", "Eight", "Nine", "ABCDEFGHIJKLMNOPQRSTUVWXY"});
        // Indexed by conference, then by date column; each entry holds IN, then OUT.
        auto& rows = ctx.results.traffic.rows;
        rows[0][0] = {12, 3};
        rows[2][1] = {100001, 1234};
        rows[5][3] = {0, 3};
        rows[10][0] = {7, 0};
        // The two columns without a date print as blanks in the heading, yet their counts are
        // still shown.
        ctx.results.columnDate = {"04-15-96", "04-14-96", " - - - -", " - - - -"};
        // These are not the sums of the rows above (the first column adds up to 19, not 21), so
        // the totals line must come from here. 1234567 becomes "1,234,567", of which the
        // 6-character field keeps "34,567".
        ctx.results.dailyTotals = {DailyTotal{21, 5}, DailyTotal{1234567, 2}, DailyTotal{0, 0},
                                   DailyTotal{1, 4}};
        addHub("FidoNet", "96041510:00");
    }
};

TEST_F(TrafficSummary, ColourRipOutputWithCompanionHighlightsAndExtraRows) {
    busyBoard();
    ctx.config.bbsName = "The Twenty Char BBS!";  // 20 characters: 27 blanks, a box 22 wide
    // The highlight set takes effect only together with this flag. Conference 2 then has its name
    // in @0E@ instead of @0B@.
    ctx.config.highlightGiven = true;
    insert(ctx.config.highlight, 2);
    // The flag brings in the row, and a rule above the first such row. There is one count per
    // column, and it is printed under both IN and OUT.
    ctx.results.autoResponseSeen = true;
    ctx.results.autoResponseCounts = {2, 0, 0, 1};
    ctx.results.forwardedSeen = true;
    // 1500 shows how the fields cut: " 1,500" fits the 6 characters of IN, while OUT keeps the
    // last four, ",500".
    ctx.results.forwardedCounts = {0, 1500, 0, 0};
    // The companion's empty lines are dropped.
    tree.write("KESTRAL.RIP", "!|RIP ONE\r\n\r\n!|RIP TWO\r\n\r\n\r\n!|RIP THREE");

    // The companion's lines come before the clear-screen line, and PAUSE is written ahead of
    // ENTER.
    writeOutput(forBulletins(ctx), "BULLETIN=C:\\OUT\\BULL5.RIP CLS PAUSE ENTER");

    // Date columns alternate between @0F@ and @0B@, so an empty cell is needed in both colours.
    const std::string zeros1 = cell("@0F@", "     0", "   0");
    const std::string zeros2 = cell("@0B@", "     0", "   0");
    const std::string expected = dosLines({
        "!|RIP ONE",
        "!|RIP TWO",
        "!|RIP THREE",
        "@CLS@@07@",
        "@0F@" + sp(27) + "@1F@" + cp({201}) + times(205, 22) + cp({187}) + "@0F@",
        "@0F@" + sp(27) + "@1F@" + cp({186}) + " The Twenty Char BBS! " + cp({186}) + "@0F@",
        "@0F@" + sp(27) + "@1F@" + cp({200}) + times(205, 22) + cp({188}) + "@0F@",
        " ",
        "@0B@" + sp(22) + "NETWORK ECHO MAIL TRANSFER SUMMARY ",
        " ",
        "@0E@   Last Transfer                    Mail Network Description",
        "@0A@ =================   ==========================================================",
        "  @0B@Apr 15th  10:00    @0B@FidoNet",
        " ",
        "@0C@" + times(205, 78),
        // Only the blanks after the last colour code go.
        sp(36) + "@0F@Apr 15th   @0B@Apr 14th   @0F@" + sp(11) + "@0B@",
        "@0E@Number   Conference Name            @0F@ IN  OUT   @0B@ IN  OUT   @0F@ IN  OUT   "
        "@0B@ IN  OUT",
        "@0C@" + times(196, 78),
        "@0F@     0 @0B@Main Board" + sp(15) + " " + cell("@0F@", "    12", "   3") + zeros2 +
            zeros1 + zeros2,
        // Two colour codes in the name: eight blanks more; highlighted in @0E@;
        // 100,001 keeps its last six characters and 1,234 its last four.
        "@0F@     2 @0E@@0E@Sysop@0B@ Chat" + sp(7) + sp(8) + " " + zeros1 +
            cell("@0B@", "00,001", ",234") + zeros1 + zeros2,
        "@0F@     5 @0B@Echo Five" + sp(16) + " " + zeros1 + zeros2 + zeros1 +
            cell("@0B@", "     0", "   3"),
        "@0F@    10 @0B@ABCDEFGHIJKLMNOPQRSTUVWXY " + cell("@0F@", "     7", "   0") + zeros2 +
            zeros1 + zeros2,
        "@0C@" + times(196, 78),
        "@0E@Automated Information Responses  " + cell("@0F@", "     2", "   2") + zeros2 + zeros1 +
            cell("@0B@", "     1", "   1"),
        "@0E@Mail Forwarded to Downline Nodes " + zeros1 + cell("@0B@", " 1,500", ",500") + zeros1 +
            zeros2,
        "@0C@" + times(205, 78),
        "@0E@                  DAILY TOTALS:  " + cell("@0F@", "    21", "   5") +
            cell("@0B@", "34,567", "   2") + zeros1 + cell("@0B@", "     1", "   4"),
        " ",
        "@PAUSE@",
        "@ENTER@",
    });
    EXPECT_EQ(tree.read("OUT/BULL5.RIP"), expected);
}

TEST_F(TrafficSummary, PlainTextWithoutExtraRowsAndAnEmptyBbsName) {
    busyBoard();
    // An empty name still gets its box, with just the two inner blanks between the edges.
    ctx.config.bbsName = "";
    // Without HIGHLIGHT= the set is not consulted.
    insert(ctx.config.highlight, 2);
    // The companion belongs to .RIP outputs; here it exists, and nothing of it may show up in the
    // text file.
    tree.write("KESTRAL.RIP", "!|NOT FOR TEXT FILES\r\n");

    // Without CLS the file starts with a line of one blank in place of the clear-screen line.
    writeOutput(forBulletins(ctx), "BULLETIN=C:\\OUT\\SUMMARY.TXT");

    const std::string zeros = "     0   0 ";
    const std::string expected = dosLines({
        " ",
        sp(37) + cp({201}) + times(205, 2) + cp({187}),
        sp(37) + cp({186}) + "  " + cp({186}),
        sp(37) + cp({200}) + times(205, 2) + cp({188}),
        " ",
        sp(22) + "NETWORK ECHO MAIL TRANSFER SUMMARY ",
        " ",
        "   Last Transfer                    Mail Network Description",
        " =================   ==========================================================",
        "  Apr 15th  10:00    FidoNet",
        " ",
        times(205, 78),
        sp(36) + "Apr 15th   Apr 14th",
        "Number   Conference Name             IN  OUT    IN  OUT    IN  OUT    IN  OUT",
        times(196, 78),
        "     0 Main Board" + sp(15) + " " + "    12   3 " + zeros + zeros + zeros,
        // The blanks for the colour codes are added in plain text too.
        "     2 @0E@Sysop@0B@ Chat" + sp(15) + " " + zeros + "00,001,234 " + zeros + zeros,
        "     5 Echo Five" + sp(16) + " " + zeros + zeros + zeros + "     0   3 ",
        std::string("    10 ABCDEFGHIJKLMNOPQRSTUVWXY ") + "     7   0 " + zeros + zeros + zeros,
        times(205, 78),
        "                  DAILY TOTALS:  " + std::string("    21   5 ") + "34,567   2 " + zeros +
            "     1   4 ",
        " ",
    });
    EXPECT_EQ(tree.read("OUT/SUMMARY.TXT"), expected);
}

// The box row is the name plus 4 characters, centred in 78 columns with the half rounded down: 45
// gives (78 - 49) / 2 = 14. From 74 on there is no room left and the indent is 0, but the name is
// not cut.
TEST_F(TrafficSummary, NameBoxIndentForShortAndLongNames) {
    writeConfdesc({"Main"});
    struct Case {
        std::size_t length;
        std::size_t indent;
    } cases[] = {{0, 37}, {1, 36}, {20, 27}, {45, 14}, {74, 0}, {80, 0}};
    for (const auto& c : cases) {
        ctx.config.bbsName = std::string(c.length, 'N');
        writeOutput(forBulletins(ctx), "BULLETIN=C:\\OUT\\BOX.TXT");
        const std::string bytes = tree.read("OUT/BOX.TXT");
        const std::string middle =
            sp(c.indent) + cp({186}) + " " + std::string(c.length, 'N') + " " + cp({186});
        // The line end in front of the row pins the indent; without it a row with more blanks
        // would match too.
        EXPECT_NE(bytes.find("\r\n" + middle + "\r\n"), std::string::npos) << c.length;
    }
}

// A conference is listed when IN + OUT of some column is above 0; the sum
// never wraps, so a conference with huge counts is not dropped.
TEST_F(TrafficSummary, ListedWhenInPlusOutOfAColumnIsAboveZero) {
    writeConfdesc({"Main", "Probe"});
    // The last case needs a sum wider than 32 bits: there INT32_MAX + INT32_MAX would come out as
    // -2 and the conference would be left out. 5 and -5 add up to 0, so a count above 0 alone is
    // not enough.
    struct Case {
        std::int32_t in, out;
        std::size_t column;
        bool listed;
    } cases[] = {
        {0, 0, 0, false}, {0, 1, 3, true},   {1, 0, 2, true},   {5, -5, 0, false},
        {-1, 3, 1, true}, {3, -4, 0, false}, {-7, 0, 3, false}, {INT32_MAX, INT32_MAX, 0, true},
    };
    for (const auto& c : cases) {
        // The argument is the highest conference number. Each round relies on a table free of the
        // last round's counts, as a leftover in another column would keep the conference listed.
        sizeTraffic(1);
        ctx.results.traffic.rows[1][c.column] = {c.in, c.out};
        writeOutput(forBulletins(ctx), "BULLETIN=C:\\OUT\\LISTED.TXT");
        // The number is right-aligned in 6 characters and starts the line, so the search can match
        // nothing but the row of conference 1.
        const bool listed =
            tree.read("OUT/LISTED.TXT").find("\r\n     1 Probe ") != std::string::npos;
        EXPECT_EQ(listed, c.listed) << c.in << " + " << c.out << " in column " << c.column + 1;
    }
}

TEST_F(TrafficSummary, ShortLineIsSkippedWithoutTouchingAnything) {
    tree.write("OUT/X", "old");
    // The whole line is 10 characters long, one short of the 11 that a BULLETIN line needs.
    writeOutput(forBulletins(ctx), "BULLETIN=X");
    EXPECT_EQ(tree.read("OUT/X"), "old");
    EXPECT_FALSE(std::filesystem::exists(tree.path("X")));
}

// An uninitialised CONFDESC.DAT ends the run; last night's summary stays.
TEST_F(TrafficSummary, UninitialisedConfdescLeavesTheEarlierSummary) {
    // An empty name for conference 0 is what marks the file as uninitialised.
    writeConfdesc({"", "Other"});
    ctx.results.traffic.rows[0][0] = {1, 0};
    const std::string earlier = "last night's summary\r\n";
    tree.write("OUT/BULL5.BBS", earlier);
    try {
        writeOutput(forBulletins(ctx), "BULLETIN=C:\\OUT\\BULL5.BBS");
        // Reached only if no exception came; without it a run that carried on could pass
        // unnoticed.
        FAIL() << "the run went on";
    } catch (const RunStop& stop) {
        EXPECT_EQ(stop.kind, StopKind::FatalConfiguration);
        EXPECT_EQ(stop.message, "UNITIALIZED File: CONFDESC.DAT found. Check MAKEWILD.");
    }
    EXPECT_EQ(tree.read("OUT/BULL5.BBS"), earlier);
    // No half-written file may remain beside the old one either.
    EXPECT_EQ(otherEntries(tree.path("OUT"), "BULL5.BBS"), 0);
}

// Many listed conferences and a long description file: every line arrives,
// in order, whatever the buffer does.
TEST_F(TrafficSummary, LongTablesLoseNoLine) {
    const int conferences = 300;
    // Conferences count from 0, so the highest number is 299.
    sizeTraffic(conferences - 1);
    std::vector<std::string> names;
    for (int c = 0; c < conferences; ++c) names.push_back("Conf " + std::to_string(c));
    writeConfdesc(names);
    // c + 1 keeps conference 0 above zero, so all 300 are listed, each with a count of its own
    // that would expose a swapped or lost row.
    for (int c = 0; c < conferences; ++c) ctx.results.traffic.rows[c][0].in = c + 1;
    std::string description;
    for (int i = 1; i <= 120; ++i) description += "Line " + std::to_string(i) + "\r\n";
    tree.write("NET.TXT", description);
    addHub("@NET.TXT", "");
    // With one date set, the heading ends right after it, as trailing blanks are cut.
    ctx.results.columnDate[0] = "04-15-96";

    writeOutput(forBulletins(ctx), "BULLETIN=C:\\OUT\\LONG.TXT");

    std::string expected = dosLines({
        " ",
        sp(37) + cp({201}) + times(205, 2) + cp({187}),
        sp(37) + cp({186}) + "  " + cp({186}),
        sp(37) + cp({200}) + times(205, 2) + cp({188}),
        " ",
        sp(22) + "NETWORK ECHO MAIL TRANSFER SUMMARY ",
        " ",
        "   Last Transfer                    Mail Network Description",
        " =================   ==========================================================",
        "   NO ACTIVITY       Line 1",
    });
    for (int i = 2; i <= 120; ++i) expected += sp(21) + "Line " + std::to_string(i) + "\r\n";
    // The first blank line closes the description file, the second ends the hub table.
    expected += dosLines({
        " ",
        " ",
        times(205, 78),
        sp(36) + "Apr 15th",
        "Number   Conference Name             IN  OUT    IN  OUT    IN  OUT    IN  OUT",
        times(196, 78),
    });
    for (int c = 0; c < conferences; ++c) {
        std::string number = std::to_string(c);
        std::string count = std::to_string(c + 1);
        std::string name = "Conf " + number;
        // Conference 299 gives "   299 Conf 299", 17 blanks up to the 25 of the name field, a
        // separating blank, then "   300" and "   0 ".
        expected += sp(6 - number.size()) + number + " " + name + sp(25 - name.size()) + " " +
                    sp(6 - count.size()) + count + "   0 " + "     0   0 " + "     0   0 " +
                    "     0   0 " + "\r\n";
    }
    // The daily totals were left at zero, so they print as zeros whatever the rows hold.
    expected += dosLines({
        times(205, 78),
        "                  DAILY TOTALS:       0   0      0   0      0   0      0   0 ",
        " ",
    });
    EXPECT_EQ(tree.read("OUT/LONG.TXT"), expected);
}

}  // namespace
}  // namespace kestral::bulletin
