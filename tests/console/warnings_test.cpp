#include "console/warnings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shared/run_context.h"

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
        RunContext ctx;
        CaughtErr err;
        ctx.console.mode = c.mode;
        ctx.console.errorOut = err.stream;
        warn(ctx.console, "one");
        warn(ctx.console, "two");
        EXPECT_EQ(err.text(), c.beforeTheEnd);
        writeHeldWarnings(ctx.console);
        EXPECT_EQ(err.text(), "one\ntwo\n");
        writeHeldWarnings(ctx.console);
        EXPECT_EQ(err.text(), "one\ntwo\n") << "written once";
    }
}

}  // namespace
}  // namespace kestral::console
