/*
 * Month numbers outside 1 to 12, zero and negative ones included, must give an empty name.
 */
#include "shared/month_names.h"

#include <gtest/gtest.h>

namespace kestral {
namespace {

TEST(MonthName, NamesOneToTwelveAndNothingElse) {
    EXPECT_EQ(monthName(1), "Jan");
    EXPECT_EQ(monthName(12), "Dec");
    EXPECT_EQ(monthName(0), "");
    EXPECT_EQ(monthName(13), "");
    EXPECT_EQ(monthName(-1), "");
}

}  // namespace
}  // namespace kestral
