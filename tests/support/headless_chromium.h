#pragma once
// Pages rendered by the machine's headless Chromium, for the tests of the
// HTML that kestral-view writes: a screenshot, or the page as the browser
// built it. Header-only; a test skips when chromiumMissing().
#ifndef KESTRAL_TESTS_ON_WINDOWS
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/bbs_tree.h"
#include "support/host_kind.h"

namespace kestral::testsupport {

inline constexpr const char* kChromium = "/usr/bin/chromium";

// No browser here: Windows, or a machine without the package.
inline bool chromiumMissing() {
    return kWindowsHost || !std::filesystem::exists(kChromium);
}

// Whether the window shows its scroll bars, which take their width from the page's.
enum class ScrollBars { Hidden, Shown };

// Runs Chromium headless, in a window of 1000 by 1400 (or the size given),
// with a profile of its own in the tree, on the page; `what` is the flag of
// what it gives.
inline RunResult runChromium(const BbsTree& tree, const std::filesystem::path& page,
                             const std::string& tag, const std::string& what,
                             const std::string& windowSize = "1000,1400",
                             ScrollBars scrollBars = ScrollBars::Hidden) {
    const std::filesystem::path profile = tree.path("profile-" + tag);
    std::filesystem::create_directories(profile);
    std::vector<std::string> args;
#ifndef KESTRAL_TESTS_ON_WINDOWS
    if (::geteuid() == 0) args.push_back("--no-sandbox");
#endif
    for (const char* flag :
         {"--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
          "--disable-component-update", "--disable-sync"})
        args.push_back(flag);
    if (scrollBars == ScrollBars::Hidden) args.push_back("--hide-scrollbars");
    args.push_back("--window-size=" + windowSize);
    args.push_back("--user-data-dir=" + profile.string());
    args.push_back(what);
    args.push_back("file://" + page.string());
    RunOptions options;
    options.args = args;
    options.env = {"HOME=" + tree.root.string(), "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
    options.timeoutSeconds = 120;
    return runExecutable(kChromium, options);
}

// The page's screenshot, as PNG bytes.
inline std::string chromiumScreenshot(const BbsTree& tree, const std::filesystem::path& page,
                                      const std::string& tag) {
    const std::string shot = tag + ".png";
    const RunResult result =
        runChromium(tree, page, tag, "--screenshot=" + tree.path(shot).string());
    EXPECT_EQ(result.status, 0) << result.transcript();
    return tree.read(shot);
}

// The page as the browser built it, serialised.
inline std::string chromiumDom(const BbsTree& tree, const std::filesystem::path& page,
                               const std::string& tag) {
    const RunResult result = runChromium(tree, page, tag, "--dump-dom");
    EXPECT_EQ(result.status, 0) << result.transcript();
    return result.out;
}

}  // namespace kestral::testsupport
