#pragma once
// The benchmark's BBS tree: MAKEWILD.DAT, CONFDESC.DAT, KESTRAL.CFG and the
// logs of 15 hubs over all eight mail tools, made from a fixed seed.
#include <cstdint>
#include <string>
#include <vector>

namespace kestral::bench {

// Changes whenever the generated trees change, so cached trees are made anew.
inline constexpr int kTreeVersion = 2;

struct TreeSpec {
    std::string root;                       // host folder; drive C maps to it
    std::uint64_t totalBytes = 1ull << 30;  // all logs together, about
    std::uint64_t seed = 1;
    int maxConference = 500;
    // Every conference 0..maxConference gets traffic on the newest log date.
    bool everyConference = false;
    // The share of the bytes in the first hub's log, in percent; 0 for
    // fifteen equal logs.
    int largestSharePercent = 0;
};

struct TreeInfo {
    std::vector<std::string> logPaths;  // host paths, in configuration order
    std::uint64_t logBytes = 0;
};

// Writes the tree under spec.root (created) and returns its logs.
TreeInfo generateTree(const TreeSpec& spec);

// The logs of a tree already written, in configuration order.
TreeInfo listTree(const TreeSpec& spec);

}  // namespace kestral::bench
