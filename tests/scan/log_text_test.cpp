#include "scan/log_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestral::scan {
namespace {

// The searches on log lines give what std::string_view::find gives, for texts
// with and without leading blanks, at the ends of the line and overlapping.
TEST(LogText, PositionOfAgreesWithFind) {
    const std::vector<std::string> lines = {"",
                                            " ",
                                            "  starting",
                                            "wcGATE starting (IMPORT)",
                                            "x  starting  starting",
                                            "  Exported:5",
                                            "   s",
                                            "ss starting"};
    const std::vector<std::string> texts = {" starting", "  Exported:", " ",    "  ", "s",
                                            " s",        "starting",    "   s", ""};
    for (const auto& line : lines) {
        for (const auto& text : texts) {
            std::size_t want = std::string_view(line).find(text);
            EXPECT_EQ(positionOf(line, text), want == std::string_view::npos ? 0 : want + 1)
                << "'" << line << "' '" << text << "'";
            EXPECT_EQ(contains(line, text), want != std::string_view::npos);
        }
    }
}

}  // namespace
}  // namespace kestral::scan
