/*
 * Checks the short greeting bulletin as a whole file, in colour and in plain text. Each test sets
 * up ctx, passes a HELLO line to writeOutput and compares the bytes that arrive in the tree.
 * Between them they cover the hub table, the message sentence with its singular and plural, the
 * pointer to the detailed bulletin and the option lines.
 */
#include "bulletin/hello_bulletin.h"

#include <gtest/gtest.h>

#include "bulletin_test_support.h"

namespace kestral::bulletin {
namespace {

using namespace testsupport;

struct HelloBulletin : WriterTest {
    // Gives one dated hub shown by name and one without a transfer whose description file does not
    // exist, so the table has both kinds of row.
    void twoHubs() {
        addHub("FidoNet", "96041510:00");
        addHub("@C:\\NOPE.TXT", "");
    }
};

TEST_F(HelloBulletin, ColourWithClsEnterAndTheSummaryNumber) {
    twoHubs();
    // Asks for the sentence that points to bulletin 5. The plain test leaves the number unset:
    // there the sentence is missing, but the blank lines around it stay.
    ctx.config.bulletinNumber = 5;
    // 1 takes "message", while 0 takes "messages".
    ctx.results.dailyTotals[0] = {1, 0};
    ctx.results.dailyTotals[1] = {99, 99};  // only the most recent date counts

    writeOutput(forBulletins(ctx), "HELLO=C:\\OUT\\HELLO.BBS CLS ENTER");

    EXPECT_EQ(tree.read("OUT/HELLO.BBS"),
              dosLines({
                  "@CLS@@07@",
                  "@0C@" + times(205, 78),
                  " ",
                  "@0B@" + sp(21) + "NETWORK ECHO MAIL TRANSFER SUMMARY  ",
                  " ",
                  "@0E@   Last Transfer                    Mail Network Description",
                  "@0A@ =================   ======================================================"
                  "====",
                  "  @0B@Apr 15th  10:00    @0B@FidoNet",
                  " @0C@  NO ACTIVITY       @0E@HUB DESCRIPTION FILE NOT FOUND",
                  " ",
                  " ",
                  "@0B@           The system received @0E@1@0B@ message, and sent @0E@0@0B@ "
                  "messages.",
                  " ",
                  "@0E@               For a detailed report, please see BULLETIN # 5 ",
                  " ",
                  "@0C@" + times(205, 78),
                  "@ENTER@",
              }));
}

TEST_F(HelloBulletin, PlainWithoutSummaryNumber) {
    twoHubs();
    // Swaps the forms: a plural count with a comma for received, a singular for sent.
    ctx.results.dailyTotals[0] = {1234, 1};

    writeOutput(forBulletins(ctx), "HELLO=C:\\OUT\\HELLO.TXT");

    EXPECT_EQ(tree.read("OUT/HELLO.TXT"),
              dosLines({
                  times(205, 78),
                  " ",
                  sp(21) + "NETWORK ECHO MAIL TRANSFER SUMMARY  ",
                  " ",
                  "   Last Transfer                    Mail Network Description",
                  " =================   ==========================================================",
                  "  Apr 15th  10:00    FidoNet",
                  "   NO ACTIVITY       HUB DESCRIPTION FILE NOT FOUND",
                  " ",
                  " ",
                  "           The system received 1,234 messages, and sent 1 message.",
                  " ",
                  " ",
                  times(205, 78),
              }));
}

TEST_F(HelloBulletin, PlainClsIsAFormFeedAndPauseIsStillWritten) {
    writeOutput(forBulletins(ctx), "HELLO=C:\\OUT\\HELLO.TXT CLS PAUSE");
    const std::string bytes = tree.read("OUT/HELLO.TXT");
    // In plain text CLS is a form feed on a line of its own, hence three bytes.
    EXPECT_EQ(bytes.substr(0, 3), "\f\r\n");
    // Keeps size() - 9 from wrapping on a short file; "@PAUSE@" and its line end are 9 bytes.
    ASSERT_GE(bytes.size(), 9u);
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "@PAUSE@\r\n");
}

}  // namespace
}  // namespace kestral::bulletin
