#include "bulletin/conference_name_field.h"

#include <gtest/gtest.h>

#include <string>

namespace kestral::bulletin {
namespace {

TEST(ConferenceNameField, FourBlanksMoreForEachColourCode) {
    struct Case {
        std::string name;
        std::size_t codes;
    } cases[] = {
        {"Main Board", 0},
        {"@0E@Sysop@0B@ Chat", 2},     // codes apart: as many as there are
        {"@0E@Hi@0F@there", 2},        // two codes close together: not three
        {"@0C@PC@0F@ Users", 2},       //
        {"@0e@lower case digits", 1},  // either case
        {"@\x80\x81@ shown as text", 0},
        {"@0G@ not hexadecimal", 0},
        {"@@0E@ code after a lone @", 1},
        {"@0E@@0F@", 2},  // back to back
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", 0},
    };
    for (const auto& c : cases) {
        std::string expected = c.name.substr(0, 25);
        expected.resize(25, ' ');
        expected.append(4 * c.codes, ' ');
        EXPECT_EQ(conferenceNameField(c.name), expected) << c.name;
    }
}

}  // namespace
}  // namespace kestral::bulletin
