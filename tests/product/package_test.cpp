// The Debian package as a sysop gets it: built by CPack from this build,
// unpacked into a scratch root with dpkg -x, and the installed program run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/bbs_tree.h"

namespace kestral {
namespace {

namespace fs = std::filesystem;
using testsupport::BbsTree;
using testsupport::RunResult;

// CPack, dpkg and lintian, found on the system's own PATH, are slow on a
// loaded machine.
RunResult runPackageTool(const std::string& program, std::vector<std::string> args,
                         std::vector<std::string> env = {"PATH=/usr/bin:/bin"},
                         const fs::path& cwd = {}) {
    return testsupport::runTool(program, std::move(args), std::move(env), cwd, 180);
}

// Makes the package from this build into a folder of the stage; its path.
fs::path buildPackage(const BbsTree& stage) {
    RunResult built = runPackageTool(
        KESTRAL_CPACK_COMMAND,
        {"-G", "DEB", "--config", std::string(KESTRAL_BUILD_DIR) + "/CPackConfig.cmake", "-B",
         stage.path("out").string()});
    EXPECT_EQ(built.status, 0) << built.transcript();
    const fs::path deb = stage.path("out/kestral_2.59_amd64.deb");
    EXPECT_TRUE(fs::exists(deb)) << built.transcript();
    return deb;
}

TEST(DebianPackage, InstallsBothProgramsAndManualPagesThatRun) {
    if (!fs::exists("/usr/bin/dpkg-deb"))
        GTEST_SKIP() << "dpkg-deb is not installed: the Debian package is not built";
    BbsTree stage("deb");
    const fs::path deb = buildPackage(stage);
    ASSERT_TRUE(fs::exists(deb));

    RunResult fields = runPackageTool("/usr/bin/dpkg-deb", {"--field", deb.string()});
    ASSERT_EQ(fields.status, 0) << fields.transcript();
    for (const char* field : {"Package: kestral", "Version: 2.59", "Architecture: amd64"})
        EXPECT_TRUE(fields.hasLine(field)) << field << "\n" << fields.out;
    // terminfo is the one shared library besides the C and C++ runtimes.
    EXPECT_NE(fields.out.find("libtinfo"), std::string::npos) << fields.out;

    const fs::path root = stage.path("root");
    RunResult unpacked = runPackageTool("/usr/bin/dpkg", {"-x", deb.string(), root.string()});
    ASSERT_EQ(unpacked.status, 0) << unpacked.transcript();
    for (const char* program : {"usr/bin/kestral", "usr/bin/kestral-view"}) {
        SCOPED_TRACE(program);
        struct stat info {};
        ASSERT_EQ(::stat((root / program).c_str(), &info), 0);
        EXPECT_TRUE(info.st_mode & S_IXOTH);
    }
    // What Debian's policy asks of a package, and the examples a sysop starts from.
    for (const char* file :
         {"usr/share/man/man1/kestral.1.gz", "usr/share/man/man1/kestral-view.1.gz",
          "usr/share/doc/kestral/copyright", "usr/share/doc/kestral/changelog.gz",
          "usr/share/doc/kestral/README.md", "usr/share/doc/kestral/examples/KESTRAL.CFG",
          "usr/share/doc/kestral/examples/kestral.crontab",
          "usr/share/doc/kestral/examples/kestral.service",
          "usr/share/doc/kestral/examples/kestral.timer"})
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file;

    EXPECT_EQ(runPackageTool((root / "usr/bin/kestral").string(), {"--version"}).out,
              "kestral 2.59\n");
    EXPECT_EQ(runPackageTool((root / "usr/bin/kestral-view").string(), {"--version"}).out,
              "kestral-view 2.59\n");

    // The installed program writes a bulletin on a BBS tree, as from cron.
    BbsTree bbs("bbs");
    testsupport::writeMinimalBbs(bbs, "BBSNAME=Packaged BBS\r\nHELLO=C:\\WC\\HELLO.BBS\r\n");
    RunResult run = runPackageTool((root / "usr/bin/kestral").string(), {},
                                   {"KESTRAL_DRIVES=" + bbs.drives(), "WCHOME=C:\\WC", "TERM=dumb"},
                                   bbs.path("WC"));
    EXPECT_EQ(run.status, 0) << run.transcript();
    EXPECT_TRUE(run.hasLine("Output file is complete.")) << run.transcript();
    EXPECT_FALSE(bbs.read("WC/HELLO.BBS").empty());
}

// lintian, Debian's own check of a package, finds nothing at error or warning level.
TEST(DebianPackage, LintianFindsNoErrorOrWarning) {
    if (!fs::exists("/usr/bin/dpkg-deb"))
        GTEST_SKIP() << "dpkg-deb is not installed: the Debian package is not built";
    if (!fs::exists("/usr/bin/lintian"))
        GTEST_SKIP() << "lintian is not installed (apt-get install lintian)";
    BbsTree stage("lintian");
    const fs::path deb = buildPackage(stage);
    ASSERT_TRUE(fs::exists(deb));
    RunResult checked = runPackageTool(
        "/usr/bin/lintian",
        {"--fail-on", "error,warning", "--tag-display-limit", "0", "--no-cfg", deb.string()},
        {"PATH=/usr/bin:/bin", "HOME=" + stage.root.string(), "LANG=C.UTF-8"});
    EXPECT_EQ(checked.status, 0) << checked.transcript();
    for (const std::string& line : checked.lines)
        EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ")) << line;
}

}  // namespace
}  // namespace kestral
