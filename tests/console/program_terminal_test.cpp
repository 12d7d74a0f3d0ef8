// The built program on a pseudo-terminal: the framed screen and its status rows
// reach the terminal, and each way of ending keeps its exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bbs_tree.h"
#include "support/terminal_run.h"

namespace kestral::console {
namespace {

using testsupport::BbsTree;

std::vector<std::string> terminalEnvironment(const BbsTree& tree) {
    std::vector<std::string> env;
    for (const std::string& entry : tree.environment()) {
        if (entry.rfind("TERM=", 0) != 0 && entry.rfind("LANG=", 0) != 0) env.push_back(entry);
    }
    env.push_back("TERM=xterm");
    env.push_back("LANG=C.UTF-8");
    return env;
}

TEST(ProgramOnTerminal, DrawsTheFrameAndTheStatusRows) {
    struct Case {
        const char* name;
        bool withConfiguration;
        int status;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"normal run", true, 0, {"Reading configuration file", "Output file is complete."}},
        {"configuration found nowhere",
         false,
         1,
         {"Configuration file: KESTRAL.CFG not in path.  See documentation."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        testsupport::writeMinimalBbs(tree);
        if (!c.withConfiguration) std::filesystem::remove(tree.path("WC/KESTRAL.CFG"));
        testsupport::RunOptions options;
        options.env = terminalEnvironment(tree);
        options.cwd = tree.path("WC");
        const testsupport::RunResult result = testsupport::runOnTerminal(KESTRAL_BINARY, options);
        EXPECT_EQ(result.status, c.status) << result.out;
        EXPECT_NE(result.out.find("\x1b["), std::string::npos) << "no cursor addressing";
        EXPECT_NE(result.out.find("╔═══"), std::string::npos) << "no frame";
        EXPECT_NE(result.out.find("═══╝"), std::string::npos);
        EXPECT_NE(result.out.find("KESTRAL version 2.59"), std::string::npos);
        for (const std::string& text : c.shown) {
            EXPECT_NE(result.out.find(text), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace kestral::console
