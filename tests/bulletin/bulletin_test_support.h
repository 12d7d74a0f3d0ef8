#pragma once
// A small BBS tree for bulletin tests: drive C mapped to a private temporary
// folder, helpers to write fixture files into it and to read outputs back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "shared/run_context.h"

namespace kestral::bulletin::testing {

inline std::string uniqueFolder(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    std::string folder = ::testing::TempDir() + tag + "_" + std::to_string(::getpid()) + "_" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines joined with CR LF after each, as every bulletin line ends.
inline std::string crlfLines(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// Characters given by their code page 437 codes.
inline std::string cp(std::initializer_list<int> codes) {
    std::string text;
    for (int code : codes) text += static_cast<char>(code);
    return text;
}

inline std::string times(int code, std::size_t count) {
    return std::string(count, static_cast<char>(code));
}

inline std::string sp(std::size_t count) {
    return std::string(count, ' ');
}

// Temporary files left in a folder by an unfinished write.
inline int strayEntries(const std::string& folder, const std::string& keep) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != keep) ++count;
    return count;
}

// A RunContext whose drive C is a fresh folder; the working directory is that
// folder for the test's life (KESTRAL.RIP and relative description files live there).
struct BbsTree : ::testing::Test {
    RunContext ctx;
    std::string root;
    std::string previousDirectory;

    void SetUp() override {
        root = uniqueFolder("bulletin");
        ctx.host.drives.hostRoot[2] = root;
        previousDirectory = std::filesystem::current_path().string();
        std::filesystem::current_path(root);
        std::filesystem::create_directories(root + "/OUT");
        ctx.makewild.packageVersion = 3;
        ctx.makewild.maxFileAreas = 8;
        ctx.confdescFileName = "C:\\CONFDESC.DAT";
        ctx.results.columnDate = {" - - - -", " - - - -", " - - - -", " - - - -"};
    }
    void TearDown() override {
        std::filesystem::current_path(previousDirectory);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string host(const std::string& relative) const { return root + "/" + relative; }

    void sizeTraffic(int maxConference) {
        ctx.makewild.maxConference = maxConference;
        ctx.results.traffic.maxConference = maxConference;
        ctx.results.traffic.rows.assign(static_cast<std::size_t>(maxConference) + 1, {});
    }

    // CONFDESC.DAT of a version 3 package: 600-byte records, a counted name first.
    void writeConfdesc(const std::vector<std::string>& names) {
        std::string bytes;
        for (const std::string& name : names) {
            std::string record(600, '\0');
            record[0] = static_cast<char>(name.size());
            record.replace(1, name.size(), name);
            bytes += record;
        }
        writeBytes(host("CONFDESC.DAT"), bytes);
    }

    void addHub(const std::string& networkName, const std::string& lastTransfer) {
        HubEntry hub;
        hub.networkName = networkName;
        hub.lastTransfer = lastTransfer;
        ctx.config.hubs.push_back(hub);
    }
};

}  // namespace kestral::bulletin::testing
