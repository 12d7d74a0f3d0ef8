// The layers of the program point only down, and the host's own headers stay
// in the platform layer's host folders: every #include under src is read and
// checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace kestral::product {
namespace {

namespace fs = std::filesystem;

// Bottom to top; a file may include its own layer and those below. view
// stands beside the layers on shared and platform.
const std::map<std::string, int> kRank = {
    {"shared", 0},   {"platform", 1}, {"bbsdata", 2}, {"scan", 3},
    {"bulletin", 4}, {"console", 5},  {"driver", 6},
};
const std::map<std::string, std::set<std::string>> kBeside = {
    {"view", {"shared", "platform", "view"}},
};

// Headers of an operating system or of terminfo.
bool isHostHeader(const std::string& header) {
    static const std::regex host(
        R"(^(unistd|fcntl|dirent|poll|signal|termios|term|curses|ncurses|langinfo|pty|time|pwd|grp|dlfcn|pthread|windows|winsock2|io|direct|conio)\.h$|^sys/|^ncurses/)");
    return std::regex_search(header, host);
}

bool mayInclude(const std::string& layer, const std::string& included) {
    if (const auto beside = kBeside.find(layer); beside != kBeside.end())
        return beside->second.count(included) > 0;
    const auto from = kRank.find(layer), to = kRank.find(included);
    return from != kRank.end() && to != kRank.end() && to->second <= from->second;
}

struct Include {
    std::string file;
    std::string header;
    bool quoted;
};

std::vector<Include> includesUnder(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, include))
                found.push_back(
                    {fs::relative(entry.path(), root).generic_string(), m[2], m[1] == "\""});
        }
    }
    return found;
}

std::string layerOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}

TEST(Layering, NoIncludeReachesAHigherLayer) {
    const std::vector<Include> includes = includesUnder(fs::path(KESTRAL_SOURCE_DIR) / "src");
    ASSERT_FALSE(includes.empty());
    for (const Include& i : includes) {
        if (!i.quoted) continue;
        EXPECT_TRUE(mayInclude(layerOf(i.file), layerOf(i.header)))
            << i.file << " includes " << i.header;
    }
}

// The platform's folders: the seams (what every host gives, in headers that
// name no operating system) at its top, the DOS view of the host in dos/,
// text reading in text/, each host's own code in posix/ and win32/.
std::string platformFolderOf(const std::string& path) {
    if (!path.starts_with("platform/")) return {};
    const std::string rest = path.substr(std::string("platform/").size());
    const std::size_t slash = rest.find('/');
    return slash == std::string::npos ? std::string("seam") : rest.substr(0, slash);
}

bool isHostFolder(const std::string& folder) {
    return folder == "posix" || folder == "win32";
}

// A host folder's files say which host they are for in their names too, and
// its headers are the host's own business: only its own folder includes them.
// Text reading is work on bytes: it stands on the seams alone.
bool platformMayInclude(const std::string& file, const std::string& header) {
    const std::string from = platformFolderOf(file), to = platformFolderOf(header);
    if (to.empty()) return true;
    if (isHostFolder(to)) return from == to;
    if (from == "text") return to == "text" || to == "seam";
    return true;
}

TEST(Layering, HostHeadersOnlyInThePlatformsHostFolders) {
    for (const Include& i : includesUnder(fs::path(KESTRAL_SOURCE_DIR) / "src")) {
        if (i.quoted || !isHostHeader(i.header)) continue;
        EXPECT_TRUE(isHostFolder(platformFolderOf(i.file)))
            << i.file << " includes <" << i.header << ">";
    }
}

TEST(Layering, PlatformFoldersKeepToTheirOwn) {
    for (const Include& i : includesUnder(fs::path(KESTRAL_SOURCE_DIR) / "src")) {
        if (!i.quoted) continue;
        EXPECT_TRUE(platformMayInclude(i.file, i.header)) << i.file << " includes " << i.header;
    }
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(KESTRAL_SOURCE_DIR) / "src" / "platform")) {
        if (!entry.is_regular_file()) continue;
        const std::string file =
            "platform/" +
            fs::relative(entry.path(), fs::path(KESTRAL_SOURCE_DIR) / "src" / "platform")
                .generic_string();
        const std::string folder = platformFolderOf(file);
        const std::string stem = entry.path().stem().string();
        if (isHostFolder(folder)) {
            EXPECT_TRUE(stem.ends_with("_" + folder)) << file;
        } else {
            EXPECT_FALSE(stem.ends_with("_posix") || stem.ends_with("_win32"))
                << file << " belongs in its host's folder";
        }
    }
}

// The check itself tells a lower layer's include of a higher one, and a host
// header, from what is allowed.
TEST(Layering, TheRulesThemselves) {
    EXPECT_TRUE(mayInclude("driver", "shared"));
    EXPECT_TRUE(mayInclude("scan", "bbsdata"));
    EXPECT_FALSE(mayInclude("scan", "console"));
    EXPECT_TRUE(mayInclude("platform", "shared"));
    EXPECT_FALSE(mayInclude("shared", "platform"));
    EXPECT_TRUE(mayInclude("view", "platform"));
    EXPECT_FALSE(mayInclude("view", "console"));
    EXPECT_TRUE(isHostHeader("unistd.h"));
    EXPECT_TRUE(isHostHeader("sys/stat.h"));
    EXPECT_TRUE(isHostHeader("term.h"));
    EXPECT_FALSE(isHostHeader("string"));
    EXPECT_FALSE(isHostHeader("cstdio"));
    EXPECT_TRUE(platformMayInclude("platform/posix/host_io_posix.cpp", "platform/dos/dos_path.h"));
    EXPECT_TRUE(platformMayInclude("platform/posix/terminal_posix.cpp",
                                   "platform/posix/interrupt_signals_posix.h"));
    EXPECT_FALSE(
        platformMayInclude("platform/dos/drive_map.cpp", "platform/win32/wide_name_win32.h"));
    EXPECT_FALSE(
        platformMayInclude("platform/posix/x_posix.cpp", "platform/win32/wide_name_win32.h"));
    EXPECT_FALSE(platformMayInclude("platform/text/line_reader.cpp", "platform/dos/dos_path.h"));
    EXPECT_TRUE(platformMayInclude("platform/text/line_reader.cpp", "platform/host_io.h"));
}

}  // namespace
}  // namespace kestral::product
