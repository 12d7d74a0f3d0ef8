#include "console/warnings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console_state.h"

namespace kestral::console {
namespace {

// Standard error caught in memory.
struct CaughtErr {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    ~CaughtErr() {
        std::fclose(stream);
        std::free(buffer);
    }
    std::string text() {
        std::fflush(stream);
        return std::string(buffer, size);
    }
};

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
        CaughtErr err;
        ctx.mode = c.mode;
        ctx.errorOut = err.stream;
        warn(ctx, "one");
        warn(ctx, "two");
        EXPECT_EQ(err.text(), c.beforeTheEnd);
        writeHeldWarnings(ctx);
        EXPECT_EQ(err.text(), "one\ntwo\n");
        writeHeldWarnings(ctx);
        EXPECT_EQ(err.text(), "one\ntwo\n") << "written once";
    }
}

}  // namespace
}  // namespace kestral::console
