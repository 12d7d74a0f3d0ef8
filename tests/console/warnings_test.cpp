/*
 * Checks when warnings reach standard error: at once in plain mode, but in terminal mode only when
 * writeHeldWarnings runs. Each case warns twice, then writes the held lines twice; order must be
 * kept, and neither the second call nor plain mode may print a line again.
 */
#include "console/warnings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console_state.h"
#include "support/console_capture.h"

namespace kestral::console {
namespace {

TEST(Warnings, PlainModeAtOnceATerminalOnlyOnceTheScreenIsHandedBack) {
    struct Case {
        DisplayMode mode;
        std::string beforeTheEnd;
    } cases[] = {
        {DisplayMode::Plain, "one\ntwo\n"},
        {DisplayMode::Terminal, ""},
    };
    for (const auto& c : cases) {
        ConsoleState ctx;
        testsupport::ConsoleCapture capture(ctx);
        ctx.mode = c.mode;
        warn(ctx, "one");
        warn(ctx, "two");
        EXPECT_EQ(capture.printedErrors(), c.beforeTheEnd);
        writeHeldWarnings(ctx);
        EXPECT_EQ(capture.printedErrors(), "one\ntwo\n");
        writeHeldWarnings(ctx);
        EXPECT_EQ(capture.printedErrors(), "one\ntwo\n") << "written once";
    }
}

}  // namespace
}  // namespace kestral::console
