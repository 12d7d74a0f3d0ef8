#pragma once
// A RunContext on a small BBS tree for the bulletin writers: drive C is a
// private temporary folder that is also the working directory (KESTRAL.RIP and
// relative description files live there), plus helpers for expected bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "bbsdata/confdesc.h"
#include "bulletin/line_buffer.h"
#include "bulletin/output_kinds.h"
#include "driver/run/run_context.h"
#include "support/bbs_tree.h"

namespace kestral::testsupport {

// Lines each ended with CR LF, as every bulletin line is written.
using testsupport::dosLines;

// Characters given by their code page 437 codes.
inline std::string cp(std::initializer_list<int> codes) {
    std::string text;
    for (int code : codes) text += static_cast<char>(code);
    return text;
}

inline std::string times(int code, std::size_t count) {
    return std::string(count, static_cast<char>(code));
}

// The lines a layout staged, from line first on.
inline std::vector<std::string> stagedLines(const bulletin::LineBuffer& buffer,
                                            std::size_t first = 0) {
    std::vector<std::string> lines;
    for (std::size_t n = first; n < bulletin::stagedCount(buffer); ++n)
        lines.emplace_back(bulletin::stagedLine(buffer, n));
    return lines;
}

inline std::string sp(std::size_t count) {
    return std::string(count, ' ');
}

// Entries of a folder other than the one named: what an unfinished write left behind.
inline int otherEntries(const std::filesystem::path& folder, const std::string& keep) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != keep) ++count;
    return count;
}

struct WriterTest : ::testing::Test {
    testsupport::BbsTree tree{"bulletin"};
    RunContext ctx;
    std::filesystem::path previousDirectory;

    void SetUp() override {
        ctx.host.drives.hostRoot[2] = tree.root.string();
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(tree.root);
        tree.makeFolder("OUT");
        ctx.makewild.packageVersion = 3;
        ctx.makewild.maxFileAreas = 8;
        ctx.confdescFileName = "C:\\CONFDESC.DAT";
        ctx.confdesc = bbsdata::confdescFile(ctx.confdescFileName, ctx.makewild);
        ctx.results.columnDate = {" - - - -", " - - - -", " - - - -", " - - - -"};
        sizeTraffic(10);
    }
    void TearDown() override { std::filesystem::current_path(previousDirectory); }

    void sizeTraffic(int maxConference) {
        ctx.makewild.maxConference = maxConference;
        ctx.results.traffic.maxConference = maxConference;
        ctx.results.traffic.rows.assign(static_cast<std::size_t>(maxConference) + 1, {});
    }

    void writeConfdesc(const std::vector<std::string>& names) {
        tree.write("CONFDESC.DAT", testsupport::confdescBytes(names));
    }

    void addHub(const std::string& networkName, const std::string& lastTransfer) {
        HubEntry hub;
        hub.networkName = networkName;
        hub.lastTransfer = lastTransfer;
        ctx.config.hubs.push_back(hub);
    }
};

}  // namespace kestral::testsupport
