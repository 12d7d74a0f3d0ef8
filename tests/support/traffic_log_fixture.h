#pragma once
// Traffic-pass fixtures: a run context with a traffic table and four column
// dates, a log written in the test and opened for line reading, and the
// table's non-zero cells for comparison. Header-only.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/line_reader.h"
#include "scan/traffic_table.h"
#include "shared/run_context.h"

namespace kestral::testsupport {

// Columns 1 to 3 dated 15, 14 and 13 April 1996, column 4 undated.
inline RunContext trafficContext(std::int32_t maxConference = 10,
                                 std::array<std::string, 4> columnDates = {"960415", "960414",
                                                                           "960413", "0"}) {
    RunContext ctx;
    ctx.makewild.maxConference = maxConference;
    scan::createTrafficTable(ctx.results.traffic, maxConference);
    ctx.results.columnDate = std::move(columnDates);
    ctx.results.firstLog = {true, true, true, true};
    return ctx;
}

// A log file of the test's own, opened for reading; removed at the end.
struct OpenLog {
    std::filesystem::path path;
    platform::LineReader reader;

    explicit OpenLog(std::string_view bytes, std::string_view tag = "log") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "kestral-log-" + std::to_string(::getpid()) + "-";
        if (info) name += std::string(info->test_suite_name()) + "-" + info->name() + "-";
        name += std::string(tag);
        for (char& c : name)
            if (c == '/' || c == ' ') c = '_';
        path = std::filesystem::path(::testing::TempDir()) / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_EQ(platform::openLines(reader, path.string()), 0) << path;
    }
    ~OpenLog() {
        platform::closeLines(reader);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    OpenLog(const OpenLog&) = delete;
    OpenLog& operator=(const OpenLog&) = delete;
};

// Log lines joined with CR LF.
inline std::string crlfLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

// text padded with blanks so that what is appended next starts at the 1-based
// position given.
inline std::string padTo(std::string text, std::size_t position) {
    if (text.size() < position - 1) text.resize(position - 1, ' ');
    return text;
}

// One non-zero TrafficTable cell.
struct Cell {
    int conference;
    int column;  // 1..4
    std::int32_t in;
    std::int32_t out;
    bool operator==(const Cell&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Cell& c) {
    return os << "{conf " << c.conference << ", col " << c.column << ", in " << c.in << ", out "
              << c.out << "}";
}

// The table's non-zero cells, by conference, then column.
inline std::vector<Cell> nonZeroCells(const RunContext& ctx) {
    std::vector<Cell> cells;
    const auto& rows = ctx.results.traffic.rows;
    for (std::size_t conf = 0; conf < rows.size(); ++conf)
        for (std::size_t col = 0; col < 4; ++col)
            if (rows[conf][col].in != 0 || rows[conf][col].out != 0)
                cells.push_back({static_cast<int>(conf), static_cast<int>(col) + 1,
                                 rows[conf][col].in, rows[conf][col].out});
    return cells;
}

}  // namespace kestral::testsupport
