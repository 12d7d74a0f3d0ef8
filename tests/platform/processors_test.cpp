// KESTRAL_THREADS: a whole number from 1 to 64, anything else leaves the
// choice to the run.
#include "platform/processors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace kestral::platform {
namespace {

TEST(ThreadsSetting, TakesAWholeNumberFromOneToSixtyFour) {
    struct Case {
        std::optional<std::string> value;  // nullopt: unset
        int threads;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 0}, {"", 0},   {"1", 1},   {"8", 8},  {"64", 64}, {"65", 0},
        {"0", 0},          {"99", 0}, {"008", 0}, {"-1", 0}, {"2x", 0},  {" 2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or("(unset)"));
        if (c.value)
            ::setenv("KESTRAL_THREADS", c.value->c_str(), 1);
        else
            ::unsetenv("KESTRAL_THREADS");
        EXPECT_EQ(threadsSetting(), c.threads);
    }
    ::unsetenv("KESTRAL_THREADS");
}

}  // namespace
}  // namespace kestral::platform
