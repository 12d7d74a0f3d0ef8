/*
 * Checks two text searches, one for a single text and one for several at once, by comparing the
 * pointer each gives with the answer of a slower, plainer search over the same bytes. The
 * haystacks are built from fixed seeds out of a few characters, so partial and near matches are
 * frequent and a failure repeats on the next run. Blocks are pointer pairs into the middle of one
 * haystack, so bytes past the end of a block are real text that a search must not count.
 */
#include "platform/text/text_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestral::platform {
namespace {

// Folds a to z only and keeps the length, so an offset found in the copy is the same offset in the
// original.
std::string upperCopy(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// Every text at every offset and block length against std::string_view::find
// (on upper-cased copies when the case is ignored).
TEST(TextFinder, FindsWhatFindFinds) {
    std::string hay;
    unsigned state = 1;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        // '@' and '`' differ by 32, as a letter's two cases do, but are no letters: a search
        // ignoring case must keep them apart.
        const char* alphabet = "ab  StArt:\r\n/@`";
        hay += alphabet[(state >> 16) % 15];
    }
    hay += "tail Started";
    // "START" can match only when case is ignored, and "zz" never does.
    const std::vector<std::string> texts = {"a",       "ab",
                                            " Start",  "Started",
                                            "b  S",    "\r\nS",
                                            "zz",      "tail Started",
                                            "Start:/", std::string(40, 'a'),
                                            "START",   "@a",
                                            "`"};
    const std::string upperHay = upperCopy(hay);
    for (TextCase textCase : {TextCase::Exact, TextCase::IgnoreAsciiCase})
        for (const auto& text : texts) {
            TextFinder f = makeFinder(text, textCase);
            const bool fold = textCase == TextCase::IgnoreAsciiCase;
            std::string_view view(fold ? upperHay : hay);
            const std::string wanted = fold ? upperCopy(text) : text;
            for (std::size_t from = 0; from < 40; ++from) {
                // The tail begins at 3000 and the haystack ends at 3012, so an end of 3009 leaves
                // "tail Star" and "tail Started" must not be found. Blocks of 5 bytes are shorter
                // than some texts.
                for (std::size_t to : {hay.size(), hay.size() - 3, from + 50, from + 5}) {
                    if (to > hay.size() || to < from) continue;
                    std::string_view part = view.substr(from, to - from);
                    std::size_t want = part.find(wanted);
                    const char* got = findText(f, hay.data() + from, hay.data() + to);
                    if (want == std::string_view::npos) {
                        EXPECT_EQ(got, nullptr) << text << " " << from << " " << to;
                    } else {
                        // The offset counts from the start of the part: with from at 10, the tail
                        // is found at 2990, which is byte 3000 of the haystack.
                        EXPECT_EQ(got, hay.data() + from + want)
                            << text << " " << from << " " << to;
                    }
                }
            }
        }
}

}  // namespace
}  // namespace kestral::platform

namespace kestral::platform {
namespace {

// Several texts in one sweep: the first place any of them stands, a start-only
// text only at the floor or after a CR or an LF.
TEST(TextFinder, FindFirstOfAgreesWithEachTextSearchedAlone) {
    std::string hay;
    unsigned state = 3;
    for (int i = 0; i < 5000; ++i) {
        state = state * 1103515245u + 12345u;
        const char* alphabet = "ab  Start:\r\n/Hub";
        hay += alphabet[(state >> 16) % 16];
    }
    struct Case {
        std::vector<std::string> texts;
        std::vector<bool> startOnly;
    } cases[] = {
        {{"Start", "Hub"}, {true, false}},
        {{"Hub", "b  S"}, {false, true}},
        {{"zz", "qq", "Start:"}, {false, false, true}},
        {{"ab", "ba"}, {true, true}},
    };
    for (const auto& c : cases) {
        std::vector<TextFinder> finders;
        for (const auto& t : c.texts) finders.push_back(makeFinder(t));
        std::vector<const TextFinder*> pointers;
        // Taken only once the vector is full, since growing it would move the finders and leave
        // these pointers dangling.
        for (const auto& f : finders) pointers.push_back(&f);
        // A vector of bool has no array of bools to point at, so the flags are copied into a plain
        // one.
        bool startOnly[8] = {};
        for (std::size_t k = 0; k < c.startOnly.size(); ++k) startOnly[k] = c.startOnly[k];
        for (std::size_t floor : {0u, 1u, 7u}) {
            // Beyond the floor, the first byte searched is a line start only if the byte before
            // it, outside the block, is a CR or an LF.
            for (std::size_t from = floor; from < floor + 70; from += 3) {
                for (std::size_t to : {hay.size(), from + 90, from + 3}) {
                    // The reference: every text searched alone from every place.
                    const char* want = nullptr;
                    for (std::size_t at = from; at < to && !want; ++at) {
                        for (std::size_t k = 0; k < c.texts.size(); ++k) {
                            const std::string& t = c.texts[k];
                            // A text must end within the block: with 3 bytes, "Hub" fits only at
                            // its first byte and "Start" nowhere.
                            if (at + t.size() > to || hay.compare(at, t.size(), t) != 0) continue;
                            bool lineStart =
                                at == floor || hay[at - 1] == '\r' || hay[at - 1] == '\n';
                            if (startOnly[k] && !lineStart) continue;
                            want = hay.data() + at;
                            break;
                        }
                    }
                    std::size_t which = 99;
                    const char* got =
                        findFirstOf(pointers.data(), startOnly, pointers.size(), hay.data() + floor,
                                    hay.data() + from, hay.data() + to, which);
                    ASSERT_EQ(got, want) << c.texts[0] << " from " << from << " to " << to;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kestral::platform
