#include <gtest/gtest.h>

#include "bulletin/output_request.h"

namespace kestral::bulletin {
namespace {

TEST(PrepareOutput, FileNameColourModeAndOptions) {
    enum class Want { Skip, Write };
    struct Case {
        const char* line;
        std::size_t prefix, minimum;
        Want want;
        const char* fileName;
        ColourMode mode;
        bool cls, pause, enter;
    } cases[] = {
        {"BULLETIN=X", 9, 11, Want::Skip, "", ColourMode::Plain, false, false, false},
        {"BULLETIN=AB", 9, 11, Want::Write, "AB", ColourMode::Plain, false, false, false},
        {"BULLETIN=C:\\WC\\SUMMARY.BBS CLS", 9, 11, Want::Write, "C:\\WC\\SUMMARY.BBS",
         ColourMode::Colour, true, false, false},
        {"BULLETIN=C:\\WC\\BULL5.BBS CLS PAUSE", 9, 11, Want::Write, "C:\\WC\\BULL5.BBS",
         ColourMode::Colour, true, true, false},
        {"HELLO=C:\\HELLO.TXT CLS", 6, 10, Want::Write, "C:\\HELLO.TXT", ColourMode::Plain, true,
         false, false},
        // The colour test covers the option words too.
        {"BULLETIN=C:\\X.TXT .BBS", 9, 11, Want::Write, "C:\\X.TXT", ColourMode::Colour, false,
         false, false},
        // Options are plain substrings.
        {"TOMCAT=C:\\T.BBS NOCLS ENTERED", 7, 10, Want::Write, "C:\\T.BBS", ColourMode::Colour,
         true, false, true},
        // A ".RIP" that begins the name stays plain; leading blanks go first.
        {"WCMAIL=   .RIP PAUSE", 7, 10, Want::Write, ".RIP", ColourMode::Plain, false, true, false},
        // Only the first ".BBS" counts: one that begins the text keeps it plain.
        {"BULLETIN=.BBS X.BBS", 9, 11, Want::Write, ".BBS", ColourMode::Plain, false, false, false},
        {"WCMAIL=C:\\W.RIP", 7, 10, Want::Write, "C:\\W.RIP", ColourMode::Colour, false, false,
         false},
        {"HELLO=ABC", 6, 10, Want::Skip, "", ColourMode::Plain, false, false, false},
        {"HELLO=C:\\H.BBS    ENTER   PAUSE", 6, 10, Want::Write, "C:\\H.BBS", ColourMode::Colour,
         false, true, true},
        // A tab ends the name as a blank does: no DOS file name holds one.
        {"BULLETIN=C:\\WC\\BULL5.BBS\tCLS\tPAUSE", 9, 11, Want::Write, "C:\\WC\\BULL5.BBS",
         ColourMode::Colour, true, true, false},
    };
    for (const auto& c : cases) {
        const auto request = prepareOutput(c.line, c.prefix, c.minimum);
        ASSERT_EQ(request.has_value(), c.want == Want::Write) << c.line;
        if (!request) continue;
        EXPECT_EQ(request->fileName, c.fileName) << c.line;
        EXPECT_EQ(request->mode, c.mode) << c.line;
        EXPECT_EQ(request->cls, c.cls) << c.line;
        EXPECT_EQ(request->pause, c.pause) << c.line;
        EXPECT_EQ(request->enter, c.enter) << c.line;
        EXPECT_EQ(request->colours.heading, c.mode == ColourMode::Colour ? "@0E@" : "") << c.line;
        EXPECT_EQ(request->colours.clearScreen, c.mode == ColourMode::Colour ? "@CLS@@07@" : "\f")
            << c.line;
    }
}

}  // namespace
}  // namespace kestral::bulletin
