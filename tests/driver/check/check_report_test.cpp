// The configuration test's pieces: the closing line, the lines a run passes
// over that look like mistyped keys, conference sets written as ranges, the
// "--check" command tails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/check/check_report.h"
#include "driver/configuration/conference_ranges.h"
#include "driver/configuration/ignored_lines.h"
#include "driver/run/command_line.h"

namespace kestral::driver {
namespace {

// Warnings alone leave the result successful; a single problem changes the wording to "found". A
// warning count of zero is left out and a count of one is written in the singular, so 2 and 1 give
// "2 problems, 1 warning".
TEST(CheckReport, ClosingLineCountsProblemsAndWarnings) {
    struct Case {
        int problems, warnings;
        const char* line;
    };
    const std::vector<Case> cases = {
        {0, 0, "configuration test is successful"},
        {0, 1, "configuration test is successful, 1 warning"},
        {0, 3, "configuration test is successful, 3 warnings"},
        {1, 0, "configuration test found 1 problem"},
        {2, 1, "configuration test found 2 problems, 1 warning"},
    };
    for (const Case& c : cases) EXPECT_EQ(closingLine(c.problems, c.warnings), c.line);
}

TEST(CheckReport, ControlBytesAreShownByName) {
    // The length 26 has to be given: built from the bare literal, the string would end before the
    // NUL, its 18th byte, and the part from "A" to ".BBS" would not be tested. After a change to
    // the literal its bytes must be counted again.
    EXPECT_EQ(shownSafely(std::string("C:\\OUT\\\x1b]0;T\a\x1b[2J\0A\nB\x7f.BBS", 26)),
              "C:\\OUT\\<ESC>]0;T<BEL><ESC>[2J<NUL>A<LF>B<DEL>.BBS");
    // Code page 437 text stays as it is.
    EXPECT_EQ(shownSafely("\xCD\xCD NET \xB3"), "\xCD\xCD NET \xB3");
}

TEST(CheckReport, FindingsOfOneLikeAreListedUpToTwentyAndTheRestCounted) {
    CheckReport report;
    for (int i = 0; i < 25; ++i)
        addFinding(report, FindingKind::Warning, "line " + std::to_string(i), {}, "ignored line");
    // Of the 25 warnings added above, 20 are listed and 5 only counted. These 100 have the same
    // kind and the same "ignored line" text, so they join that count and the last listed warning
    // carries 105.
    addUnlisted(report, FindingKind::Warning, "ignored line", 100);
    addFinding(report, FindingKind::Problem, "one cause");
    addFinding(report, FindingKind::Problem, "one cause");  // the same line again
    // 20 listed warnings and one problem, since a problem added twice is kept and counted once.
    // The assertion also guards the index used next.
    ASSERT_EQ(report.findings.size(), kFindingsShown + 1);
    EXPECT_EQ(report.findings[kFindingsShown - 1].more, 105u);
    EXPECT_EQ(countOf(report, FindingKind::Warning), 125);
    EXPECT_EQ(countOf(report, FindingKind::Problem), 1);
}

TEST(IgnoredLines, TellsTheLinesThatLookLikeAMistypedKey) {
    struct Case {
        const char* upperLine;
        // The same NETNAME= line is passed over before the first hub and counts after it, so the
        // text of a line alone does not settle the answer.
        HubBlock hub;
        const char* why;  // "" for a line that counts or looks like no key
    };
    const std::vector<Case> cases = {
        {"BULLETIN=C:\\BULL5.BBS", HubBlock::NotYet, ""},
        {"BULETIN=C:\\BULL5.BBS", HubBlock::NotYet, "looks like BULLETIN="},
        {"BULLETTIN=C:\\BULL5.BBS", HubBlock::NotYet, "looks like BULLETIN="},
        {"LOG FILE=C:\\TNET.LOG", HubBlock::Open, "looks like LOGFILE="},
        {"  LOGFILE=C:\\TNET.LOG", HubBlock::Open, "LOGFILE= indented by blanks"},
        {"HELLO=", HubBlock::NotYet, "HELLO= with nothing after it"},
        {"NETNAME=FIDO", HubBlock::NotYet, "NETNAME= before the first LOGFILE= line"},
        {"NETNAME=FIDO", HubBlock::Open, ""},
        {"; BULETIN=C:\\OLD.BBS", HubBlock::NotYet, ""},  // a note
        {"PATH=C:\\DOS", HubBlock::NotYet, ""},           // another program's setting
        {"THE BULLETINS = BELOW", HubBlock::NotYet, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upperLine);
        EXPECT_EQ(whyIgnored(c.upperLine, c.hub), c.why);
    }
}

TEST(ConferenceRanges, WritesRunsAsRanges) {
    ConferenceSet set;
    EXPECT_EQ(conferenceRanges(set), "none");
    // Two neighbours are enough for a range, so 0 and 1 become "0-1", while 21 has no neighbour
    // and stands alone.
    for (int conference : {0, 1, 9, 10, 11, 21, 32767}) insert(set, conference);
    EXPECT_EQ(conferenceRanges(set), "0-1, 9-11, 21, 32767");
}

TEST(CommandTail, CheckAloneWithBlanksOrWithOneBlankAndAName) {
    struct Case {
        const char* tail;
        TailRequest request;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"--check", TailRequest::Check, ""},
        {"--check my.cfg", TailRequest::Check, "my.cfg"},
        {"--check  my.cfg", TailRequest::Run, ""},  // two blanks: a file name
        // An empty or blank name, as the shell hands over '' or '  ': no name.
        {"--check ", TailRequest::Check, ""},
        {"--check   ", TailRequest::Check, ""},
        {"--CHECK", TailRequest::Run, ""},
        {" --check", TailRequest::Run, ""},
        {"--checks", TailRequest::Run, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        EXPECT_EQ(tailRequest(c.tail), c.request);
        // The name is empty both for a bare "--check" and for a tail that asks for a run; only
        // tailRequest tells the two apart.
        EXPECT_EQ(checkedConfigurationName(c.tail), c.name);
    }
}

}  // namespace
}  // namespace kestral::driver
