/*
 * Builds two welcome screens from the same data and the same lower half. Each body first makes the
 * frame's texts, then writes its own upper part, which opens the frame and leaves it open, and
 * last the common ending, which adds the counts and closes it. The texts are fitted to the frame's
 * width before any colour is joined to them, so the colour strings never enter into the padding.
 */
#include "bulletin/door_screen.h"

#include "bulletin/format_count.h"
#include "bulletin/newest_transfer.h"
#include "bulletin/ordinal_day.h"
#include "bulletin/text_pieces.h"
#include "platform/output_file.h"
#include "shared/month_names.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::bulletin {

namespace {

constexpr std::size_t kFrameWidth = 43;  // inside the frame's double lines

// The texts inside the frame, each exactly 43 characters.
struct FrameTexts {
    std::string name;
    std::string transfer;
    std::string received;
    std::string sent;
};

// Centres the name by giving both sides the rounded-up padding and letting fitTo cut what is over
// on the right. A name of 10 characters gets side = 33 / 2 + 1 = 17, which makes 17 + 10 + 17 =
// 44, and the cut to 43 leaves 17 blanks before it and 16 after.
std::string nameText(std::string_view bbsName) {
    // Names that fill the frame leave here, since for a longer one the unsigned subtraction below
    // would wrap to a huge padding.
    if (bbsName.size() >= kFrameWidth) return std::string(bbsName.substr(0, kFrameWidth));
    const std::size_t side = (kFrameWidth - bbsName.size()) / 2 + 1;
    return fitTo(blanks(side) + std::string(bbsName) + blanks(side), kFrameWidth);
}

FrameTexts frameTexts(const BulletinSources& sources) {
    const std::string newest = newestTransfer(sources.config.hubs);
    // The transfer text is yymmddhh:mm and mid counts from 1: "99122514:35" gives month 12 from
    // position 3, day 25 from position 5 and "14:35" from position 7.
    const int month = roundedValue(mid(newest, 3, 2));
    const int day = roundedValue(mid(newest, 5, 2));
    // "Dec 25th at 14:35"; its first six characters, "Dec 25" or "Dec 5 ", date the counts.
    const std::string when = std::string(monthName(month)) + " " + ordinalDay(day) + " at " +
                             std::string(mid(newest, 7, 5));
    std::string shortDate = when.substr(0, 6);
    // With a one-digit day the sixth character is the first letter of the ordinal's ending: "Dec
    // 5th at" is cut to "Dec 5t", and the blank makes it "Dec 5 ". The size test keeps index 5
    // inside the text.
    if (day < 10 && shortDate.size() == 6) shortDate[5] = ' ';

    // Column 0 holds the most recent log date's counts.
    const DailyTotal& today = sources.results.dailyTotals[0];
    FrameTexts texts;
    texts.name = nameText(sources.config.bbsName);
    // The right bar is written straight after each of these texts, so one that is not exactly
    // kFrameWidth long would push the bar out of line.
    texts.transfer = fitTo(" Last Netmail Transfer: " + when, kFrameWidth);
    // formatCount right-aligns its number in 13 characters, so the leading blanks are trimmed to
    // bring it next to the colon: 1234 ends the text as ": 1,234".
    texts.received = fitTo(
        "  Messages rcvd " + shortDate + ": " + std::string(trimLeading(formatCount(today.in))),
        kFrameWidth);
    texts.sent = fitTo(
        "  Messages sent " + shortDate + ": " + std::string(trimLeading(formatCount(today.out))),
        kFrameWidth);
    return texts;
}

// Joins the pieces of one line.
std::string join(std::initializer_list<std::string_view> pieces) {
    std::string line;
    for (std::string_view p : pieces) line += p;
    return line;
}

// Takes the codes as unsigned char because a constant above 127, such as 205, may not be narrowed
// to a signed char in a braced list.
std::string chars(std::initializer_list<unsigned char> codes) {
    std::string text;
    for (unsigned char code : codes) text += static_cast<char>(code);
    return text;
}

// The frame's top or bottom edge between its corners.
std::string frameEdge(unsigned char leftCorner, unsigned char rightCorner) {
    // Comes to 45 characters, the 43 inside plus the two corners, the same as a row with its two
    // side bars.
    return chars({leftCorner}) + repeated(205, kFrameWidth) + chars({rightCorner});
}

// Writes ten lines: six of picture and title, then the frame's top edge, the name, an empty row
// and the transfer, each with more of the picture to its right. The bottom edge is missing on
// purpose, as writeCommonEnding has to follow.
void writeTomcatPicture(const ColourSet& k, const FrameTexts& texts, platform::OutputFile& file) {
    const std::string q = "\"";
    const std::string frameTop = frameEdge(201, 187);
    const std::string side = chars({186});
    // The same piece of the picture stands beside two rows, the name's and the empty one, so it is
    // made once.
    const std::string mugs = join({k.doorArt, ".", k.heading, "|", k.doorArt, ".", k.heading,
                                   "|    ||", k.doorArt, ".", k.heading, "|"});
    // The colour strings are separate pieces between the visible ones. The runs of blanks count
    // visible columns alone, so changing the length of a visible piece shifts what stands to its
    // right on that line and breaks the picture there.
    const std::string lines[] = {
        join({k.heading, blanks(13), chars({214, 196, 210, 196, 183}), blanks(3),
              chars({214, 196, 183}), blanks(41), k.accent, " _"}),
        join({k.rule, " Welcome to...", k.heading, " ", chars({186, 214, 183, 214, 210, 183, 186}),
              blanks(2), chars({214, 183, 215}), " ", side, blanks(35), k.doorArt, "/", q, "/"}),
        join({k.heading, blanks(15), chars({208, 211, 189, 208}), " ",
              chars({208, 211, 196, 189, 211, 208, 211, 189, 254}), blanks(35), "\\", q, "\\"}),
        join({k.body, "               The .QWK-compatible Mail Door         ", k.heading, "/\\_/\\",
              blanks(6), k.doorArt, "|", q, "|"}),
        join({k.body,
              "               for Wildcat! BBS Systems             ",
              k.heading,
              "( ",
              k.frame,
              chars({233}),
              k.heading,
              q,
              k.doorArtEye,
              chars({233}),
              k.heading,
              " )",
              q,
              k.doorArt,
              ":",
              k.heading,
              q,
              k.doorArt,
              ":",
              k.heading,
              q,
              k.doorArt,
              ":",
              k.heading,
              q,
              "|"}),
        join({blanks(52), k.accent, chars({247, 247}), k.heading, "_", chars({210}), "_", k.accent,
              chars({247, 247}), " ", k.heading, ": : : ", k.doorArt, "w"}),
        join({" ", k.frame,   frameTop, k.heading, "        |", k.rule,    chars({235}), k.accent,
              ".", k.heading, " :_",    k.doorArt, ":",         k.heading, "_",          k.doorArt,
              ":", k.heading, "_",      k.doorArt, ":.",        k.heading, "|"}),
        join({" ", k.frame, side, k.accent, texts.name, k.frame, side, k.heading, "        |",
              mugs}),
        join({" ", k.frame, side, blanks(kFrameWidth), side, k.heading, "        |", mugs}),
        join({" ",      k.frame,   side,      k.heading,   texts.transfer,
              k.frame,  side,      k.accent,  "        #", k.heading,
              "/",      k.accent,  "#",       k.heading,   "/",
              k.accent, "     #",  k.heading, "/",         k.accent,
              "#",      k.heading, "/"}),
    };
    for (const std::string& line : lines) platform::writeOutputLine(file, line);
}

// Opens the frame with the same rows as writeTomcatPicture and in the same order, top edge, name,
// empty row and transfer, but with nothing to the right of them. That is why one ending fits under
// both.
void writeWcmailGreeting(const ColourSet& k, const FrameTexts& texts, platform::OutputFile& file) {
    const std::string side = chars({186});
    platform::writeOutputLine(
        file, join({k.heading, " Welcome to wcMAIL, the .QWK/.REP tosser for Wildcat!"}));
    platform::writeOutputLine(file, "");
    platform::writeOutputLine(file, join({" ", k.frame, frameEdge(201, 187)}));
    platform::writeOutputLine(file,
                              join({" ", k.frame, side, k.accent, texts.name, k.frame, side}));
    platform::writeOutputLine(file, join({" ", k.frame, side, blanks(kFrameWidth), side}));
    platform::writeOutputLine(file,
                              join({" ", k.frame, side, k.heading, texts.transfer, k.frame, side}));
}

// Needs a frame already opened by one of the two writers above, since it starts with rows inside
// it.
void writeCommonEnding(const ColourSet& k, const FrameTexts& texts, platform::OutputFile& file) {
    const std::string side = chars({186});
    platform::writeOutputLine(file,
                              join({" ", k.frame, side, k.heading, texts.received, k.frame, side}));
    platform::writeOutputLine(file,
                              join({" ", k.frame, side, k.heading, texts.sent, k.frame, side}));
    // The edge comes from the same helper as the top one, so both stay equally wide if kFrameWidth
    // changes.
    platform::writeOutputLine(file, join({" ", k.frame, frameEdge(200, 188)}));
    platform::writeOutputLine(file, " ");
}

}  // namespace

void writeTomcatScreenBody(const BulletinSources& sources, const OutputRequest& request,
                           platform::OutputFile& file) {
    // Made once and handed to both halves, so the upper part and the ending show the same night.
    const FrameTexts texts = frameTexts(sources);
    writeTomcatPicture(request.colours, texts, file);
    writeCommonEnding(request.colours, texts, file);
}

void writeWcmailScreenBody(const BulletinSources& sources, const OutputRequest& request,
                           platform::OutputFile& file) {
    const FrameTexts texts = frameTexts(sources);
    writeWcmailGreeting(request.colours, texts, file);
    writeCommonEnding(request.colours, texts, file);
}

}  // namespace kestral::bulletin
