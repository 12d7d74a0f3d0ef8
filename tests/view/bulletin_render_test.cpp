/*
 * Decodes short bulletin byte strings into a ViewDocument and checks what its three renderings
 * show: plain text, ANSI output and an HTML page. A table of cases drives the main test, each
 * document going to all three. The later tests pin what fragments from a table cannot: plain text
 * free of escape codes, the exact end of ANSI output, the title and a page that needs no other
 * resource.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/decode_bulletin.h"
#include "view/html_output.h"
#include "view/terminal_output.h"

namespace kestral::view {
namespace {

// Expected in front of the line feed, so that a coloured background ends with its line.
const std::string kReset = "\x1b[0m";

// Bytes of a bulletin and what the caller's screen shows: the plain text
// whole, a piece of the ANSI output and a piece of the HTML page.
struct RenderCase {
    const char* what;
    std::string bytes;
    std::string plain;
    // Searched for anywhere in the output, as is htmlPiece, while plain is compared from end to
    // end.
    std::string ansiPiece;
    std::string htmlPiece;
};

// A colour code is two hex digits, background then foreground, in the PC's order, where blue is 1
// and red 4; ANSI has those two the other way round. So @1E@ becomes 93;44: background 1 turns
// into 40 + 4, and E, which is 8 + 6, into 90 + 3. The HTML classes keep the PC digits, b1 and fE.
std::vector<RenderCase> renderCases() {
    // A string with a NUL inside needs an explicit length, as construction from a literal stops at
    // the first NUL. The RIP case counts four lines: two that start with !|, the 10001 that
    // continues the second after its trailing backslash, and one that starts with byte 1.
    return {
        {"a CR LF line in the default colours", "Hello\r\n", "Hello\n",
         "\x1b[0;37;40mHello" + kReset + "\n", "<span class=\"b0 f7\">Hello</span>"},
        {"background then foreground", "@1E@Hi", "Hi\n", "\x1b[0;93;44mHi",
         "<span class=\"b1 fE\">Hi</span>"},
        {"lower-case hex digits", "@0e@x", "x\n", "\x1b[0;93;40mx", "<span class=\"b0 fE\">x"},
        {"bright background", "@C0@x", "x\n", "\x1b[0;30;101mx", "<span class=\"bC f0\">x"},
        {"brown is the PC's colour 6", "@06@x", "x\n", "\x1b[0;33;40mx", ".f6{color:#AA5500}"},
        {"colours change within a line", "@0B@ab@0C@cd", "abcd\n", "\x1b[0;96;40mab\x1b[0;91;40mcd",
         "<span class=\"b0 fB\">ab</span><span class=\"b0 fC\">cd</span>"},
        {"control bytes show the PC's glyphs, never a control code",
         std::string("\x01\x02\x03\x04\x07\x09\x1b\x7f", 8), "☺☻♥♦•○←⌂\n",
         "\x1b[0;37;40m☺☻♥♦•○←⌂" + kReset, "☺☻♥♦•○←⌂"},
        {"a NUL shows as a blank", std::string("a\0b", 3), "a b\n", "a b", ">a b<"},
        {"line drawing and the upper half of the code page", "\xC9\xCD\xBB\xB0\xE1\xFE", "╔═╗░ß■\n",
         "╔═╗░ß■", "╔═╗░ß■"},
        {"unknown and broken @-codes are shown as written", "@FIRST@ @0G@ @0E @CL",
         "@FIRST@ @0G@ @0E @CL\n", "@FIRST@ @0G@ @0E @CL", "@FIRST@ @0G@ @0E @CL"},
        {"an @ in front of a code is shown and the code still works", "@@0C@X", "@X\n",
         "\x1b[0;37;40m@\x1b[0;91;40mX",
         "<span class=\"b0 f7\">@</span><span class=\"b0 fC\">X</span>"},
        {"a clear after text starts a new screen", "A\r\n@CLS@B", "A\n\fB\n",
         "A" + kReset + "\n\x1b[0;37;40m\x1b[2J\x1b[HB", "</pre>\n<pre class=\"screen b0 f7\">"},
        {"a clear in front of everything writes no form feed", "@CLS@@07@\r\nX", "\nX\n",
         "\x1b[0;37;40m\x1b[2J\x1b[H" + kReset + "\n", "<pre class=\"screen b0 f7\">\n\n<span"},
        {"the screen is cleared in the colours of the moment", "@1F@@CLS@x", "x\n",
         "\x1b[0;97;44m\x1b[2J\x1b[Hx", "<pre class=\"screen b1 fF\">"},
        {"a form feed clears", "A\fB", "A\n\fB\n", "\x1b[2J\x1b[HB",
         "<pre class=\"screen b0 f7\">"},
        {"PAUSE and ENTER are the caller's prompts", "@PAUSE@\r\n@ENTER@\r\n",
         "Press any key to continue...\nPress [ENTER] to continue...\n",
         "Press any key to continue...",
         "<span class=\"b0 f7 prompt\">Press [ENTER] to continue...</span>"},
        {"RIP lines and their continuations are left out",
         "!|1K|*|w0000271610\r\n!|c0F|L00001010\\\r\n10001\r\nText\r\n\x01|e\r\n", "Text\n", "Text",
         "4 RIP graphics lines not shown."},
        {"a RIP marker inside a line is text", "x!|y\r\n", "x!|y\n", "x!|y", "x!|y"},
        {"a lone CR or LF ends a line too", "a\nb\rc", "a\nb\nc\n", "a" + kReset + "\n", ">c<"},
        {"text past column 80 wraps", std::string(85, 'x'),
         std::string(80, 'x') + "\n" + std::string(5, 'x') + "\n", std::string(80, 'x') + kReset,
         std::string(80, 'x') + "</span>\n<span"},
        {"80 columns and a line end make one line", std::string(80, 'y') + "\r\nz",
         std::string(80, 'y') + "\nz\n", std::string(80, 'y'), ">z<"},
        {"HTML special characters are escaped", "<a & \"b\">", "<a & \"b\">\n", "<a & \"b\">",
         "&lt;a &amp; &quot;b&quot;&gt;"},
    };
}

TEST(BulletinRender, ShowsWhatTheCallerSees) {
    for (const RenderCase& c : renderCases()) {
        SCOPED_TRACE(c.what);
        ViewDocument doc = decodeBulletin(c.bytes);
        EXPECT_EQ(renderTerminal(doc, TerminalStyle::Plain), c.plain);
        std::string ansi = renderTerminal(doc, TerminalStyle::Ansi);
        EXPECT_NE(ansi.find(c.ansiPiece), std::string::npos) << ansi;
        std::string html = renderHtml(doc, "TEST.BBS");
        EXPECT_NE(html.find(c.htmlPiece), std::string::npos) << html;
    }
}

TEST(BulletinRender, PlainTextHasNoEscapeCodes) {
    // The ESC byte near the end belongs to the bulletin itself, so it must come out as the glyph
    // ←, which leaves [2J as ordinary text. The clear has no text before it and so adds no form
    // feed.
    std::string bytes = "@CLS@@1F@Box \xC9\xCD\xBB @PAUSE@\x1b[2J\r\n";
    std::string plain = renderTerminal(decodeBulletin(bytes), TerminalStyle::Plain);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos) << plain;
    EXPECT_EQ(plain, "Box ╔═╗ Press any key to continue...←[2J\n");
}

TEST(BulletinRender, AnsiOutputEndsInTheTerminalsOwnColours) {
    // The input has no line end, yet the reset and a line feed are expected after the text.
    std::string ansi = renderTerminal(decodeBulletin("@1E@no line end"), TerminalStyle::Ansi);
    EXPECT_EQ(ansi, "\x1b[0;93;44mno line end" + kReset + "\n");
}

// The title is the same on every host, whichever separator the name was given with.
TEST(BulletinRender, HtmlTitleIsTheFileNameWithoutItsFolders) {
    const struct {
        std::string_view given, title;
    } cases[] = {
        {"BULL5.BBS", "BULL5.BBS"},
        {"DISP\\BULL5.BBS", "BULL5.BBS"},
        {"C:\\WC\\DISP/BULL5.BBS", "BULL5.BBS"},
        {"/srv/bbs/WC/DISP/HELLO.RIP", "HELLO.RIP"},
    };
    for (const auto& c : cases) EXPECT_EQ(titleOfFile(c.given), c.title) << c.given;
}

TEST(BulletinRender, HtmlPageStandsAlone) {
    std::string html = renderHtml(decodeBulletin("@0B@x\r\n"), "A<B>.BBS");
    // With position 0, rfind can match only at the very start.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<title>A&lt;B&gt;.BBS</title>"), std::string::npos);
    EXPECT_NE(html.find("width:80ch"), std::string::npos);
    EXPECT_NE(html.find("monospace"), std::string::npos);
    EXPECT_NE(html.find(".bB{background-color:#55FFFF}"), std::string::npos);
    // Nothing is fetched from elsewhere: no links, scripts or images.
    for (const char* outside : {"http", "src=", "<link", "<script", "url("})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    // Each closing line is 8 characters with its line feed, hence 16; on a shorter page substr
    // would throw.
    EXPECT_EQ(html.substr(html.size() - 16), "</body>\n</html>\n");
}

}  // namespace
}  // namespace kestral::view
