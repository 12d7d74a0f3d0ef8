#pragma once
// The golden files under tests/e2e/golden: outputs of the built programs
// checked by hand once, which every run since must match byte for byte.
// With KESTRAL_WRITE_GOLDEN set (make golden) the golden tests write what
// the build makes over them instead of comparing, for a deliberate change of
// output: git diff then shows the change, to be checked by eye before it is
// committed. Header-only.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kestral::testsupport {

inline const std::filesystem::path kGoldenFolder =
    std::filesystem::path(KESTRAL_SOURCE_DIR) / "tests/e2e/golden";

// A whole file's bytes; empty for a file that cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether this run writes the golden files rather than comparing with them.
inline bool writingGolden() {
    return std::getenv("KESTRAL_WRITE_GOLDEN") != nullptr;
}

// Writes a golden file, making its folders.
inline void writeGoldenFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace kestral::testsupport
