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

// Which file the tree lacks.
enum class Missing { Nothing, Configuration, Makewild };

TEST(ProgramOnTerminal, DrawsTheFrameAndTheStatusRows) {
    struct Case {
        const char* name;
        Missing missing;
        int status;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"normal run",
         Missing::Nothing,
         0,
         {"Reading configuration file", "Output file is complete."}},
        {"configuration found nowhere",
         Missing::Configuration,
         1,
         {"Configuration file: KESTRAL.CFG not in path.  See documentation."}},
        // Before the frame: the bare screen, yet each text on its own row, centred.
        {"MAKEWILD.DAT found nowhere",
         Missing::Makewild,
         3,
         {"\x1b[20;17HUnable to locate MAKEWILD.DAT in the DOS path.",
          "\x1b[22;26HECode error: 258, Element: 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BbsTree tree(c.name);
        testsupport::writeMinimalBbs(tree);
        if (c.missing == Missing::Configuration)
            std::filesystem::remove(tree.path("WC/KESTRAL.CFG"));
        if (c.missing == Missing::Makewild) std::filesystem::remove(tree.path("WC/MAKEWILD.DAT"));
        testsupport::RunOptions options;
        options.env = terminalEnvironment(tree);
        options.cwd = tree.path("WC");
        const testsupport::RunResult result = testsupport::runOnTerminal(KESTRAL_BINARY, options);
        EXPECT_EQ(result.status, c.status) << result.out;
        EXPECT_NE(result.out.find("\x1b["), std::string::npos) << "no cursor addressing";
        const bool framed = c.missing != Missing::Makewild;
        EXPECT_EQ(result.out.find("╔═══") != std::string::npos, framed) << "frame";
        EXPECT_EQ(result.out.find("═══╝") != std::string::npos, framed);
        EXPECT_EQ(result.out.find("KESTRAL version 2.59") != std::string::npos, framed);
        for (const std::string& text : c.shown) {
            EXPECT_NE(result.out.find(text), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace kestral::console
