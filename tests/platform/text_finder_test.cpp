#include "platform/text_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestral::platform {
namespace {

// Every text at every offset and block length against std::string_view::find.
TEST(TextFinder, FindsWhatFindFinds) {
    std::string hay;
    unsigned state = 1;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        const char* alphabet = "ab  Start:\r\n/";
        hay += alphabet[(state >> 16) % 13];
    }
    hay += "tail Started";
    const std::vector<std::string> texts = {
        "a",     "ab", " Start",       "Started", "b  S",
        "\r\nS", "zz", "tail Started", "Start:/", std::string(40, 'a')};
    for (const auto& text : texts) {
        TextFinder f = makeFinder(text);
        std::string_view view(hay);
        for (std::size_t from = 0; from < 40; ++from) {
            for (std::size_t to : {hay.size(), hay.size() - 3, from + 50, from + 5}) {
                if (to > hay.size() || to < from) continue;
                std::string_view part = view.substr(from, to - from);
                std::size_t want = part.find(text);
                const char* got = findText(f, hay.data() + from, hay.data() + to);
                if (want == std::string_view::npos) {
                    EXPECT_EQ(got, nullptr) << text << " " << from << " " << to;
                } else {
                    EXPECT_EQ(got, hay.data() + from + want) << text << " " << from << " " << to;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kestral::platform
