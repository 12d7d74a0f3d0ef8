#pragma once
// Scanner fixtures: run contexts with a traffic table, hubs, logs written in
// the test and opened for line reading, one scanner run over such a log, and
// the table's non-zero cells for comparison. Header-only.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/line_reader.h"
#include "scan/current_hub.h"
#include "scan/traffic_scans.h"
#include "scan/traffic_table.h"
#include "scan/transfer_dates.h"
#include "shared/run_context.h"
#include "support/bbs_tree.h"

namespace kestral::testsupport {

// ---- Contexts and hubs ------------------------------------------------------

// A context with a traffic table of conferences 0 to maxConference.
inline RunContext scanContext(std::int32_t maxConference = 20) {
    RunContext ctx;
    scan::createTrafficTable(ctx.results.traffic, maxConference);
    return ctx;
}

// The column dates of the traffic pass, newest first (0 for an empty one).
inline void setColumns(RunContext& ctx, std::array<std::int32_t, 4> dates) {
    for (std::size_t c = 0; c < 4; ++c)
        ctx.results.columnDate[c] = scan::columnDateFirstForm(dates[c]);
}

// A traffic-pass context: the table, the highest conference in MAKEWILD.DAT's
// place, columns 1 to 3 dated 15, 14 and 13 April 1996, column 4 undated, and
// every tool's first-log flag on.
inline RunContext trafficContext(std::int32_t maxConference = 10) {
    RunContext ctx = scanContext(maxConference);
    ctx.makewild.maxConference = maxConference;
    setColumns(ctx, {960415, 960414, 960413, 0});
    ctx.results.firstLog = {true, true, true, true};
    return ctx;
}

// Adds a hub the way the configuration holds it (id with a blank on each
// side) and makes it the current hub.
inline HubEntry& addHub(RunContext& ctx, LogType type, const std::string& id,
                        const std::string& logFile = "MAIL.LOG") {
    HubEntry hub;
    hub.logType = type;
    hub.logFileName = logFile;
    hub.hubId = id.empty() ? std::string() : " " + id + " ";
    hub.networkName = "Net " + id;
    ctx.config.hubs.push_back(hub);
    ctx.currentHub = static_cast<int>(ctx.config.hubs.size());
    return ctx.config.hubs.back();
}

// ---- Log lines --------------------------------------------------------------

// Text placed at 1-based positions of a blank line: place({{1, "#"}, {4, "5"}}).
struct Piece {
    std::size_t position;
    std::string text;
};
inline std::string place(const std::vector<Piece>& pieces) {
    std::string line;
    for (const auto& p : pieces) {
        if (line.size() < p.position - 1 + p.text.size())
            line.resize(p.position - 1 + p.text.size(), ' ');
        line.replace(p.position - 1, p.text.size(), p.text);
    }
    return line;
}

// text padded with blanks so that what is appended next starts at the 1-based
// position given.
inline std::string padTo(std::string text, std::size_t position) {
    if (text.size() < position - 1) text.resize(position - 1, ' ');
    return text;
}

// The parts' lines one after another, as one log.
inline std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A log file of the test's own, opened for reading; removed at the end.
struct OpenLog {
    BbsTree folder;
    platform::LineReader reader;

    // The bytes exactly as given.
    explicit OpenLog(std::string_view bytes, std::string_view tag = "log") : folder(tag) {
        folder.write("MAIL.LOG", bytes);
        EXPECT_EQ(platform::openLines(reader, folder.path("MAIL.LOG").string()), 0) << folder.root;
    }
    // The lines as a DOS text, each ended by CR LF.
    explicit OpenLog(const std::vector<std::string>& lines, std::string_view tag = "log")
        : OpenLog(dosLines(lines), tag) {}
    ~OpenLog() { platform::closeLines(reader); }
    OpenLog(const OpenLog&) = delete;
    OpenLog& operator=(const OpenLog&) = delete;
};

// ---- Running a scanner ------------------------------------------------------

enum class Pass { TransferDates, Traffic };

// Writes the lines as a DOS log and runs the reader of the current hub's log
// type for the pass over it.
inline void runScan(RunContext& ctx, Pass pass, const std::vector<std::string>& lines) {
    OpenLog log(lines);
    if (log.reader.file == platform::kNoHostFile)
        return;  // the failure to open is reported already
    const LogType type = scan::currentHubEntry(ctx).logType;
    if (pass == Pass::TransferDates) {
        switch (type) {
            case LogType::Tnet:
                scan::scanTnetTransferDates(ctx, log.reader);
                break;
            case LogType::Wildmail:
                scan::scanWildmailTransferDates(ctx, log.reader);
                break;
            case LogType::PlatinumXpress:
                scan::scanPlatinumTransferDates(ctx, log.reader);
                break;
            case LogType::ViaMail:
                scan::scanViaMailTransferDates(ctx, log.reader);
                break;
            case LogType::GoMail:
                scan::scanGomailTransferDates(ctx, log.reader);
                break;
            case LogType::WcUucp:
                scan::scanWcuucpTransferDates(ctx, log.reader);
                break;
            case LogType::WcGateEcho:
                scan::scanWcgateTransferDates(ctx, log.reader);
                break;
            case LogType::None:
                FAIL() << "hub without a log type";
        }
    } else {
        switch (type) {
            case LogType::Tnet:
                scan::scanTnetTraffic(ctx, log.reader);
                break;
            case LogType::Wildmail:
                scan::scanWildmailTraffic(ctx, log.reader);
                break;
            case LogType::GoMail:
                scan::scanGomailTraffic(ctx, log.reader);
                break;
            default:
                FAIL() << "no traffic reader here for this log type";
        }
    }
}

// ---- The traffic table's counts ---------------------------------------------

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

// A table row of a traffic test: a log and the cells it counts.
struct TrafficCase {
    const char* name;
    std::vector<std::string> log;
    std::vector<Cell> cells;
};

}  // namespace kestral::testsupport
