/*
 * Checks findText against std::string_view::find over one reproducible pseudo-random text, so the
 * library search decides what is right. Each wanted text gets one finder per case mode, reused
 * over blocks that start at 40 offsets and end near or far. When case is ignored, the expected
 * position comes from upper-cased copies, while the finder still gets the original bytes.
 */
#include "platform/text_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestral::platform {
namespace {

// Changes only a to z, so 'a' (97) becomes 'A' (65), while '@' and the backquote, also 32 apart,
// stay different.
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
        const char* alphabet = "ab  StArt:\r\n/@`";
        // The first state, 1103527590, shifted right by 16 gives 16838, and 16838 % 15 = 8 picks a
        // 't'; the modulus must not exceed the alphabet's 15 characters.
        hay += alphabet[(state >> 16) % 15];
    }
    hay += "tail Started";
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
                for (std::size_t to : {hay.size(), hay.size() - 3, from + 50, from + 5}) {
                    if (to > hay.size() || to < from) continue;
                    std::string_view part = view.substr(from, to - from);
                    std::size_t want = part.find(wanted);
                    const char* got = findText(f, hay.data() + from, hay.data() + to);
                    if (want == std::string_view::npos) {
                        EXPECT_EQ(got, nullptr) << text << " " << from << " " << to;
                    } else {
                        // An offset found in the upper-cased copy holds in hay too, as
                        // upper-casing keeps every byte's place.
                        EXPECT_EQ(got, hay.data() + from + want)
                            << text << " " << from << " " << to;
                    }
                }
            }
        }
}

}  // namespace
}  // namespace kestral::platform
