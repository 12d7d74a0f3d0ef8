/*
 * Drives the TOMCAT and WCMAIL door screens from a configuration line to the finished file and
 * compares the bytes written. Each screen test fills the fixture's context with a board name, hubs
 * and daily totals, calls writeOutput, then reads the result back: the fixture maps drive C to its
 * temporary tree, so C:\OUT\X is read as OUT/X. The date and time on a screen come from the newest
 * hub transfer, and that choice is tested by itself at the end, with no files involved.
 */
#include "bulletin/door_screen.h"
#include "bulletin/newest_transfer.h"

#include <gtest/gtest.h>

#include "bulletin_test_support.h"

namespace kestral::bulletin {
namespace {

using namespace testsupport;

// Keeps empty lines but drops text after the last CR LF, so a final line without its ending lowers
// the count: "A\r\n\r\nB" gives "A" and "".
std::vector<std::string> splitCrlf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Adds nothing to the fixture; it gives these tests their own suite name, and each test starts
// with a fresh context and folder.
struct DoorScreen : WriterTest {};

TEST_F(DoorScreen, TomcatInColourWithClsAndPause) {
    ctx.config.bbsName = "The Twenty Char BBS!";
    // Same day and hour: the first hub wins, minutes are not compared.
    addHub("A", "96120509:05");
    addHub("B", "96120509:59");
    // A hub without a transfer must not displace one that has a stamp.
    addHub("C", "");
    // Received comes first, sent second: 1500 appears in the rcvd row as 1,500 and the 0 in the
    // sent row.
    ctx.results.dailyTotals[0] = {1500, 0};

    writeOutput(forBulletins(ctx), "TOMCAT=C:\\OUT\\TOMCAT.BBS CLS PAUSE");

    const std::string q = "\"";
    // The text between the frame's sides is 43 characters in each row, matching the 43 bars above
    // and below: here 12 + 20 + 11. Colour codes are not counted.
    const std::string name = sp(12) + "The Twenty Char BBS!" + sp(11);
    const std::string transfer = " Last Netmail Transfer: Dec 5th at 09:05" + sp(3);
    // The day is padded to two places here ("Dec 5 :"), while the transfer row writes "Dec 5th"
    // without padding and makes up the width at its end.
    const std::string received = "  Messages rcvd Dec 5 : 1,500" + sp(14);
    const std::string sent = "  Messages sent Dec 5 : 0" + sp(18);
    const std::string mugs = "@06@.@0E@|@06@.@0E@|    ||@06@.@0E@|";
    EXPECT_EQ(tree.read("OUT/TOMCAT.BBS"),
              dosLines({
                  "@CLS@@07@",
                  "@0E@" + sp(13) + cp({214, 196, 210, 196, 183}) + sp(3) + cp({214, 196, 183}) +
                      sp(41) + "@0F@ _",
                  "@0C@ Welcome to...@0E@ " + cp({186, 214, 183, 214, 210, 183, 186}) + sp(2) +
                      cp({214, 183, 215}) + " " + cp({186}) + sp(35) + "@06@/" + q + "/",
                  "@0E@" + sp(15) + cp({208, 211, 189, 208}) + " " +
                      cp({208, 211, 196, 189, 211, 208, 211, 189, 254}) + sp(35) + "\\" + q + "\\",
                  "@0B@" + sp(15) + "The .QWK-compatible Mail Door" + sp(9) + "@0E@/\\_/\\" +
                      sp(6) + "@06@|" + q + "|",
                  "@0B@" + sp(15) + "for Wildcat! BBS Systems" + sp(13) + "@0E@( @0A@" + cp({233}) +
                      "@0E@" + q + "@09@" + cp({233}) + "@0E@ )" + q + "@06@:@0E@" + q +
                      "@06@:@0E@" + q + "@06@:@0E@" + q + "|",
                  sp(52) + "@0F@" + cp({247, 247}) + "@0E@_" + cp({210}) + "_@0F@" +
                      cp({247, 247}) + " @0E@: : : @06@w",
                  " @0A@" + cp({201}) + times(205, 43) + cp({187}) + "@0E@        |@0C@" +
                      cp({235}) + "@0F@.@0E@ :_@06@:@0E@_@06@:@0E@_@06@:.@0E@|",
                  " @0A@" + cp({186}) + "@0F@" + name + "@0A@" + cp({186}) + "@0E@        |" + mugs,
                  " @0A@" + cp({186}) + sp(43) + cp({186}) + "@0E@        |" + mugs,
                  " @0A@" + cp({186}) + "@0E@" + transfer + "@0A@" + cp({186}) +
                      "@0F@        #@0E@/@0F@#@0E@/@0F@     #@0E@/@0F@#@0E@/",
                  " @0A@" + cp({186}) + "@0E@" + received + "@0A@" + cp({186}),
                  " @0A@" + cp({186}) + "@0E@" + sent + "@0A@" + cp({186}),
                  " @0A@" + cp({200}) + times(205, 43) + cp({188}),
                  " ",
                  "@PAUSE@",
              }));
}

// With colour codes gone, the first ten lines must still end in the same column, which shows that
// the codes take no part in the spacing. There are 14 lines, two fewer than in the colour test,
// because CLS and PAUSE are not given.
TEST_F(DoorScreen, TomcatPictureIs67CharactersWideInPlainText) {
    addHub("A", "96122514:35");
    writeOutput(forBulletins(ctx), "TOMCAT=C:\\OUT\\TOMCAT.TXT");
    const std::vector<std::string> lines = splitCrlf(tree.read("OUT/TOMCAT.TXT"));
    // Stops the test on a wrong count, since the checks below index up to lines[10].
    ASSERT_EQ(lines.size(), 14u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(lines[i].size(), 67u) << "line " << i + 1;
    // The frame part is 46 characters: a blank, two sides and 43 between them. The rest of this
    // line belongs to the picture.
    EXPECT_EQ(lines[9].substr(0, 46),
              " " + cp({186}) + " Last Netmail Transfer: Dec 25th at 14:35  " + cp({186}));
    EXPECT_EQ(lines[10], " " + cp({186}) + "  Messages rcvd Dec 25: 0" + sp(18) + cp({186}));
}

// With no hubs the month and day become blanks but the time still prints as 00:00, and the rows
// keep their width: 24 + 4 + 9 + 6 = 43. An empty board name leaves a blank row. ENTER still ends
// the file with its @ code, although plain text drops the colour codes.
TEST_F(DoorScreen, WcmailInPlainTextWithoutAnyTransfer) {
    ctx.config.bbsName = "";
    writeOutput(forBulletins(ctx), "WCMAIL=C:\\OUT\\WCMAIL.TXT ENTER");
    EXPECT_EQ(
        tree.read("OUT/WCMAIL.TXT"),
        dosLines({
            " Welcome to wcMAIL, the .QWK/.REP tosser for Wildcat!",
            "",
            " " + cp({201}) + times(205, 43) + cp({187}),
            " " + cp({186}) + sp(43) + cp({186}),
            " " + cp({186}) + sp(43) + cp({186}),
            " " + cp({186}) + " Last Netmail Transfer: " + sp(4) + " at 00:00" + sp(6) + cp({186}),
            " " + cp({186}) + "  Messages rcvd " + sp(6) + ": 0" + sp(18) + cp({186}),
            " " + cp({186}) + "  Messages sent " + sp(6) + ": 0" + sp(18) + cp({186}),
            " " + cp({200}) + times(205, 43) + cp({188}),
            " ",
            "@ENTER@",
        }));
}

TEST_F(DoorScreen, WcmailInColour) {
    // Three characters leave 40 blanks, split 21 and 19; the name leans right of centre.
    ctx.config.bbsName = "BBS";
    addHub("A", "96071923:10");
    ctx.results.dailyTotals[0] = {3, 1234};
    writeOutput(forBulletins(ctx), "WCMAIL=C:\\OUT\\WCMAIL.BBS");
    EXPECT_EQ(
        tree.read("OUT/WCMAIL.BBS"),
        dosLines({
            "@0E@ Welcome to wcMAIL, the .QWK/.REP tosser for Wildcat!",
            "",
            " @0A@" + cp({201}) + times(205, 43) + cp({187}),
            " @0A@" + cp({186}) + "@0F@" + sp(21) + "BBS" + sp(19) + "@0A@" + cp({186}),
            " @0A@" + cp({186}) + sp(43) + cp({186}),
            " @0A@" + cp({186}) + "@0E@ Last Netmail Transfer: Jul 19th at 23:10" + sp(2) + "@0A@" +
                cp({186}),
            " @0A@" + cp({186}) + "@0E@  Messages rcvd Jul 19: 3" + sp(18) + "@0A@" + cp({186}),
            " @0A@" + cp({186}) + "@0E@  Messages sent Jul 19: 1,234" + sp(14) + "@0A@" + cp({186}),
            " @0A@" + cp({200}) + times(205, 43) + cp({188}),
            " ",
        }));
}

// For lengths 1 to 42 the blanks in front are 22 minus half the length, rounded down: 21 gives 22
// - 10 = 12, leaving 10 behind. From 43 on there are no blanks and the name is cut to 43
// characters.
TEST_F(DoorScreen, NameTextCentredOrCut) {
    struct Case {
        std::size_t length;
        std::size_t before, after;  // blanks around the name in the 43 characters
    } cases[] = {{0, 43, 0}, {1, 22, 20}, {20, 12, 11}, {21, 12, 10},
                 {42, 1, 0}, {43, 0, 0},  {60, 0, 0}};
    for (const auto& c : cases) {
        ctx.config.bbsName = std::string(c.length, 'N');
        // Each round writes the same file again, so the read below also relies on the new contents
        // replacing the old.
        writeOutput(forBulletins(ctx), "WCMAIL=C:\\OUT\\NAME.TXT");
        const std::vector<std::string> lines = splitCrlf(tree.read("OUT/NAME.TXT"));
        ASSERT_GE(lines.size(), 4u);
        const std::size_t shown = std::min<std::size_t>(c.length, 43);
        // The name row is the fourth line, after the heading, an empty line and the top of the
        // frame.
        EXPECT_EQ(lines[3], " " + cp({186}) + sp(c.before) + std::string(shown, 'N') + sp(c.after) +
                                cp({186}))
            << c.length;
    }
}

// Stamps are year, month, day and hour as two digits each, then minutes. Years 96 to 99 count as
// 19xx and 00 to 95 as 20xx, but only when month and day are plausible. In the last case both
// stamps stay plain numbers, so 96 beats 95; with centuries added, 2095 would have won.
TEST(NewestTransfer, CenturyWindowStrictlyNewerAndFirstHubWins) {
    struct Case {
        std::vector<std::string> transfers;
        // The winning hub's own text, without the century used for comparing, or the all-zero
        // stamp when no hub has a transfer.
        std::string newest;
    } cases[] = {
        {{}, "00000000:00"},
        {{"", ""}, "00000000:00"},
        {{"96120509:05", "96120509:59"}, "96120509:05"},
        {{"96120509:05", "96120510:00"}, "96120510:00"},
        {{"99123123:59", "00010100:00"}, "00010100:00"},  // 2000 is newer than 1999
        {{"00010100:00", "99123123:59"}, "00010100:00"},
        {{"95060100:00", "96060100:00"}, "95060100:00"},  // 95 is 2095
        {{"", "96010100:00"}, "96010100:00"},
        {{"12:30", ""}, "12:30"},  // a bare time: a small number
        {{"12:30", "96010100:00"}, "96010100:00"},
        {{"96130100:00", "00010100:00"}, "00010100:00"},  // month 13: no century added
        {{"96130100:00", "96120100:00"}, "96120100:00"},
        {{"96003100:00", "95000000:00"}, "96003100:00"},  // day or month 00: plain values
    };
    for (const auto& c : cases) {
        // A new context for each case keeps hubs of earlier cases out of the comparison.
        RunContext ctx;
        for (const auto& t : c.transfers) {
            HubEntry hub;
            hub.lastTransfer = t;
            ctx.config.hubs.push_back(hub);
        }
        EXPECT_EQ(newestTransfer(ctx.config.hubs), c.newest)
            << ::testing::PrintToString(c.transfers);
    }
}

}  // namespace
}  // namespace kestral::bulletin
