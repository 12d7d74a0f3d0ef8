// Whole runs of the built program on BBS trees, compared byte for byte with
// bulletins checked by hand against their layouts: the demo BBS (all eight
// mail tools, a missing log, a description file, a month of traffic history), a version 3 BBS whose
// hubs share logs across the year 2000, a BBS whose logs are all missing, and runs that end on each
// kind of error. Every file of the tree is compared after the run: the expected bulletins must be
// there, everything else (the BBS's files, the logs, earlier bulletins) must be as it was, and
// nothing else may appear. After a deliberate change of output, make golden writes the golden
// files anew from these same runs (KESTRAL_WRITE_GOLDEN set); the diff is read before committing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/bbs_tree.h"
#include "support/golden_files.h"
#include "support/headless_chromium.h"
#include "support/host_kind.h"

namespace kestral {
namespace {

namespace fs = std::filesystem;
using testsupport::BbsTree;
using testsupport::readFile;
using testsupport::RunResult;
using testsupport::runTool;

const fs::path kSource = KESTRAL_SOURCE_DIR;
const fs::path& kGolden = testsupport::kGoldenFolder;

// Every file under root, by its path relative to root.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const fs::path& root) {
    Snapshot files;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = readFile(entry.path());
    return files;
}

// Where two texts first differ, for a failure message that can be acted on.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    std::size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    auto lineOf = [&](const std::string& text) {
        std::size_t end = text.find('\n', lineStart);
        return testing::PrintToString(
            text.substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart));
    };
    return "first difference at byte " + std::to_string(at) +
           "\n  expected line: " + lineOf(expected) + "\n  actual line:   " + lineOf(actual);
}

// The night as JSON names each log's host path, which is the tree's own, in
// the hubs and in the warnings' texts: it is compared as JSON without them.
bool sameNight(const std::string& expected, const std::string& actual) {
    auto withoutHostNames = [](const std::string& text) {
        nlohmann::json night = nlohmann::json::parse(text, nullptr, false);
        if (night.is_discarded() || !night.contains("hubs")) return night;
        for (auto& hub : night["hubs"]) hub["log"].erase("host");
        for (auto& warning : night["warnings"]) warning.erase("text");
        return night;
    };
    return withoutHostNames(expected) == withoutHostNames(actual);
}

void expectSameFiles(const Snapshot& expected, const Snapshot& actual) {
    for (const auto& [path, bytes] : expected) {
        auto found = actual.find(path);
        if (found == actual.end()) {
            ADD_FAILURE() << path << " is missing";
        } else if (path.ends_with(".JSN")) {
            EXPECT_TRUE(sameNight(bytes, found->second)) << path << " differs:\n" << found->second;
        } else if (found->second != bytes) {
            ADD_FAILURE() << path << " differs: " << firstDifference(bytes, found->second);
        }
    }
    for (const auto& [path, bytes] : actual)
        if (!expected.count(path)) ADD_FAILURE() << path << " should not be there";
}

struct GoldenRun {
    std::string name;        // its expected files: tests/e2e/golden/<name>
    std::string tree;        // the BBS tree copied for the run (drive C)
    std::string bbsData;     // the description make-demo-data turns into the Wildcat! files
    std::string dataFolder;  // where MAKEWILD.DAT and CONFDESC.DAT go
    std::string workFolder;  // the working directory of the run
    std::string wchome;      // WCHOME ("" unset); {ROOT} stands for the copy's host folder
    std::vector<std::string> args;
    int status;
    std::vector<std::string> views;  // bulletins also shown through kestral-view
};

std::vector<GoldenRun> goldenRuns() {
    const std::string faults = "tests/e2e/trees/faults";
    const std::string faultsData = "tests/e2e/trees/faults.txt";
    return {
        {"demo",
         "examples/demo-bbs",
         "examples/demo-bbs.txt",
         "WC",
         "WC",
         "C:\\WC",
         {},
         0,
         {"WC/DISP/BULL5.BBS", "WC/DISP/HELLO.RIP", "WC/DISP/TRAFFIC.TXT", "WC/DISP/TOMCAT.BBS",
          "WC/DISP/WCMAIL.BBS", "WC/DISP/TREND.BBS"}},
        {"oldmill",
         "tests/e2e/trees/oldmill",
         "tests/e2e/trees/oldmill.txt",
         "BBS",
         "BBS",
         "{ROOT}/BBS",
         {},
         0,
         {"BBS/BULL7.TXT", "BBS/WCMAIL.RIP"}},
        {"nologs", faults, faultsData, "WC", "WC", "C:\\WC", {}, 0, {}},
        {"duplicate", faults, faultsData, "WC", "WC", "C:\\WC", {"DUP.CFG"}, 1, {}},
        {"uninit", faults, faultsData, "WC", "WC", "C:\\WC", {"UNINIT.CFG"}, 1, {}},
        {"obsolete", faults, faultsData, "WC", "WC", "C:\\WC", {"OBSOLETE.CFG"}, 2, {}},
        {"nodir", faults, faultsData, "WC", "WC", "C:\\WC", {"NODIR.CFG"}, 2, {}},
        {"nomakewild", faults, faultsData, "WC", "EMPTY", "", {}, 3, {}},
    };
}

// Copies a run's tree and makes its MAKEWILD.DAT and CONFDESC.DAT.
void prepareTree(const BbsTree& tree, const GoldenRun& run) {
    fs::copy(kSource / run.tree, tree.root, fs::copy_options::recursive);
    RunResult made = runTool(MAKE_DEMO_DATA_BINARY, {(kSource / run.bbsData).string(),
                                                     tree.path(run.dataFolder).string()});
    ASSERT_EQ(made.status, 0) << made.transcript();
}

RunResult runKestral(const BbsTree& tree, const GoldenRun& run) {
    std::vector<std::string> env = tree.environment();
    if (!run.wchome.empty()) {
        std::string wchome = run.wchome;
        std::size_t root = wchome.find("{ROOT}");
        if (root != std::string::npos) wchome.replace(root, 6, tree.root.string());
        env.push_back("WCHOME=" + wchome);
    }
    return runTool(KESTRAL_BINARY, run.args, env, tree.path(run.workFolder));
}

// The texts that name the tree's host folder (standard error, the night as
// JSON) with {ROOT} in its place, as their golden files hold them.
std::string withRootMark(std::string text, const std::string& root) {
    for (std::size_t at = 0; (at = text.find(root, at)) != std::string::npos; at += 6)
        text.replace(at, root.size(), "{ROOT}");
    return text;
}

// make golden: the run's golden files made anew from what it printed and
// what it wrote or changed in its tree.
void writeGoldenRun(const GoldenRun& run, const BbsTree& tree, const Snapshot& before,
                    const RunResult& result) {
    const fs::path folder = kGolden / run.name;
    fs::remove_all(folder / "files");
    fs::remove(folder / "stderr.txt");
    const std::string root = tree.root.string();
    for (const auto& [path, bytes] : snapshot(tree.root)) {
        const auto old = before.find(path);
        if (old != before.end() && old->second == bytes) continue;
        testsupport::writeGoldenFile(folder / "files" / path,
                                     path.ends_with(".JSN") ? withRootMark(bytes, root) : bytes);
    }
    testsupport::writeGoldenFile(folder / "stdout.txt", result.out);
    if (!result.err.empty())
        testsupport::writeGoldenFile(folder / "stderr.txt", withRootMark(result.err, root));
}

TEST(GoldenRuns, WriteExactlyTheCheckedBulletinsAndNothingElse) {
    for (const GoldenRun& run : goldenRuns()) {
        SCOPED_TRACE(run.name);
        BbsTree tree(run.name);
        prepareTree(tree, run);
        const Snapshot before = snapshot(tree.root);

        RunResult result = runKestral(tree, run);
        EXPECT_EQ(result.status, run.status) << result.transcript();
        if (testsupport::writingGolden()) {
            writeGoldenRun(run, tree, before, result);
            continue;
        }
        Snapshot expected = before;
        for (const auto& [path, bytes] : snapshot(kGolden / run.name / "files"))
            expected[path] = bytes;
        // The progress lines on standard output, the lines of an error end on
        // standard error (stderr.txt; a run that completes prints none).
        std::string printed = readFile(kGolden / run.name / "stdout.txt");
        EXPECT_EQ(result.out, printed) << firstDifference(printed, result.out);
        // The lines that name a failing file or the missing logs in host terms
        // follow them; {ROOT} stands for the tree's host folder.
        std::string errors;
        if (fs::exists(kGolden / run.name / "stderr.txt")) {
            errors = readFile(kGolden / run.name / "stderr.txt");
            for (std::size_t at; (at = errors.find("{ROOT}")) != std::string::npos;)
                errors.replace(at, 6, tree.root.string());
            // Windows shows its host paths with "\\" between their components.
            if (testsupport::kWindowsHost)
                for (char& c : errors)
                    if (c == '/') c = '\\';
        }
        EXPECT_EQ(result.err, errors) << firstDifference(errors, result.err);
        expectSameFiles(expected, snapshot(tree.root));
    }
}

// kestral-view on the bulletins of those runs: as plain text (standard output
// is no terminal here) and as an HTML page for the first of them.
// With make golden the views are written anew from the bulletins the test
// above has just written.
TEST(GoldenRuns, BulletinsShowAsTheCallerSeesThem) {
    for (const GoldenRun& run : goldenRuns()) {
        if (run.views.empty()) continue;
        SCOPED_TRACE(run.name);
        const fs::path views = kGolden / run.name / "view";
        if (testsupport::writingGolden()) fs::remove_all(views);
        // A view compared with its golden file, or written as it with make golden.
        auto expectView = [&](const std::string& viewName, const std::string& shown) {
            if (testsupport::writingGolden())
                return testsupport::writeGoldenFile(views / viewName, shown);
            const std::string golden = readFile(views / viewName);
            EXPECT_EQ(shown, golden) << firstDifference(golden, shown);
        };
        for (const std::string& bulletin : run.views) {
            SCOPED_TRACE(bulletin);
            fs::path file = kGolden / run.name / "files" / bulletin;
            std::string name = file.filename().string();
            RunResult text = runTool(KESTRAL_VIEW_BINARY, {file.string()});
            EXPECT_EQ(text.status, 0) << text.transcript();
            expectView(name + ".txt", text.out);
            if (bulletin != run.views.front()) continue;
            RunResult page = runTool(KESTRAL_VIEW_BINARY, {"--html", file.string()});
            EXPECT_EQ(page.status, 0) << page.transcript();
            expectView(name + ".html", page.out);
        }
    }
}

// The width and height of a PNG image, from its header.
bool pngSize(const std::string& png, unsigned& width, unsigned& height) {
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        png.compare(12, 4, "IHDR") != 0)
        return false;
    auto word = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24 |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16 |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8 |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
    };
    width = word(16);
    height = word(20);
    return true;
}

TEST(GoldenRuns, SummaryPageRendersInABrowserWithinAWindow800PixelsWide) {
    if (testsupport::chromiumMissing())
        GTEST_SKIP() << "no /usr/bin/chromium (or on Windows): the HTML page is not rendered";
    BbsTree tree("browser");
    fs::path bulletin = kGolden / "demo/files/WC/DISP/BULL5.BBS";
    RunResult page = runTool(KESTRAL_VIEW_BINARY, {"--html", bulletin.string()});
    ASSERT_EQ(page.status, 0) << page.transcript();
    tree.write("summary.html", page.out);
    // The same page without its screen: what a blank rendering weighs.
    tree.write("blank.html", page.out.substr(0, page.out.find("<body>") + 7) + "</body></html>\n");

    std::string summary =
        testsupport::chromiumScreenshot(tree, tree.path("summary.html"), "summary");
    std::string blank = testsupport::chromiumScreenshot(tree, tree.path("blank.html"), "blank");
    unsigned width = 0, height = 0;
    ASSERT_TRUE(pngSize(summary, width, height)) << "no PNG screenshot";
    EXPECT_EQ(width, 1000u);
    EXPECT_EQ(height, 1400u);
    ASSERT_FALSE(blank.empty());
    // A uniform image compresses to almost nothing; the bulletin's coloured
    // text does not.
    EXPECT_GT(summary.size(), 10 * blank.size())
        << "the screenshot looks blank: " << summary.size() << " bytes against " << blank.size()
        << " for an empty page";

    // The page fits a window 800 pixels wide, its vertical scroll bar
    // included: no scroll bar across. A copy writes the widths the browser
    // laid out into its title.
    std::string measured = page.out;
    const std::size_t end = measured.rfind("</body>");
    ASSERT_NE(end, std::string::npos);
    measured.insert(end,
                    "<script>document.title='width ' + document.documentElement.scrollWidth + "
                    "' of ' + document.documentElement.clientWidth;</script>");
    tree.write("measured.html", measured);
    const RunResult dom =
        testsupport::runChromium(tree, tree.path("measured.html"), "width", "--dump-dom", "800,600",
                                 testsupport::ScrollBars::Shown);
    EXPECT_EQ(dom.status, 0) << dom.transcript();
    const std::size_t title = dom.out.find("<title>width ");
    ASSERT_NE(title, std::string::npos) << dom.transcript();
    int scrollWidth = 0, clientWidth = 0;
    ASSERT_EQ(
        std::sscanf(dom.out.c_str() + title, "<title>width %d of %d", &scrollWidth, &clientWidth),
        2)
        << dom.out.substr(title, 40);
    EXPECT_GT(clientWidth, 700);
    EXPECT_LE(scrollWidth, clientWidth) << "the page is wider than the window";
}

}  // namespace
}  // namespace kestral
