#pragma once
// Scanner fixtures: the state a scan works on with a traffic table, hubs,
// logs written in the test and opened for line reading, one scanner run over
// such a log through the mail-tool table, the table's non-zero cells for
// comparison, and the table rows of the tools' tests. Header-only.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_state.h"
#include "platform/text/line_reader.h"
#include "scan/mail_tools.h"
#include "scan/scan_context.h"
#include "scan/traffic_table.h"
#include "shared/configuration.h"
#include "shared/makewild_info.h"
#include "shared/scan_results.h"
#include "support/bbs_tree.h"

namespace kestral::testsupport {

// ---- The state a scan works on ---------------------------------------------

// What the run driver holds for the scans, in the driver's names.
struct ScanWorld {
    platform::HostState host;
    Configuration config;
    MakewildInfo makewild;
    ScanResults results;
    scan::ScanState scanState;
    std::string confdescFileName;
};

inline scan::ScanContext forScan(ScanWorld& world) {
    return scan::ScanContext{world.host,           world.results,          world.scanState,
                             world.config.exclude, world.confdescFileName, world.makewild};
}

// The hub added last, which the scanners of a test read for; a hub of
// neither type nor id when the test added none.
inline HubEntry& currentHub(ScanWorld& world) {
    if (world.config.hubs.empty()) world.config.hubs.emplace_back();
    return world.config.hubs.back();
}

// A hub known by its id text alone (" NET1 ").
inline HubEntry hubWithId(std::string hubId) {
    HubEntry hub;
    hub.hubId = std::move(hubId);
    return hub;
}

// A world with a traffic table of conferences 0 to maxConference.
inline ScanWorld scanContext(std::int32_t maxConference = 20) {
    ScanWorld ctx;
    scan::createTrafficTable(ctx.results.traffic, maxConference);
    return ctx;
}

// The column dates of the traffic pass, newest first (0 for an empty one).
inline void setColumns(ScanWorld& ctx, std::array<std::int32_t, 4> dates) {
    for (std::size_t c = 0; c < 4; ++c)
        ctx.results.columnDate[c] = scan::columnDateFirstForm(dates[c]);
}

// A traffic-pass context: the table, the highest conference in MAKEWILD.DAT's
// place, columns 1 to 3 dated 15, 14 and 13 April 1996, column 4 undated, and
// every tool's first-log flag on.
inline ScanWorld trafficContext(std::int32_t maxConference = 10) {
    ScanWorld ctx = scanContext(maxConference);
    ctx.makewild.maxConference = maxConference;
    setColumns(ctx, {960415, 960414, 960413, 0});
    ctx.results.firstLog = scan::everyFirstLog();
    return ctx;
}

// Adds a hub the way the configuration holds it (id with a blank on each
// side); it is the current hub until the next is added.
inline HubEntry& addHub(ScanWorld& ctx, LogType type, const std::string& id,
                        const std::string& logFile = "MAIL.LOG") {
    HubEntry hub;
    hub.logType = type;
    hub.logFileName = logFile;
    hub.hubId = id.empty() ? std::string() : " " + id + " ";
    hub.networkName = "Net " + id;
    ctx.config.hubs.push_back(hub);
    return ctx.config.hubs.back();
}

// A traffic-pass world of one tool: conferences 0 to 20, the column dates
// given (by default 15 and 14 April 1996), and hub NET1 of the log type,
// current.
inline ScanWorld oneHubWorld(LogType type,
                             std::array<std::int32_t, 4> dates = {960415, 960414, 0, 0}) {
    ScanWorld ctx = scanContext(20);
    setColumns(ctx, dates);
    addHub(ctx, type, "NET1");
    return ctx;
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

// Runs the reader of the current hub's log type for the pass over an open
// log, as the log passes choose it.
inline void runScanOn(ScanWorld& ctx, Pass pass, platform::LineReader& reader) {
    const scan::MailTool* tool = scan::mailTool(currentHub(ctx).logType);
    ASSERT_NE(tool, nullptr) << "hub without a log type";
    if (pass == Pass::TransferDates) {
        tool->transferDates(forScan(ctx), currentHub(ctx), reader);
    } else {
        if (tool->beforeTraffic != nullptr) tool->beforeTraffic(forScan(ctx));
        tool->traffic(forScan(ctx), currentHub(ctx), reader);
    }
}

// Writes the lines as a DOS log and runs the reader of the current hub's log
// type for the pass over it.
inline void runScan(ScanWorld& ctx, Pass pass, const std::vector<std::string>& lines) {
    OpenLog log(lines);
    if (log.reader.file == platform::kNoHostFile)
        return;  // the failure to open is reported already
    runScanOn(ctx, pass, log.reader);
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
inline std::vector<Cell> nonZeroCells(const ScanWorld& ctx) {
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

// Scans each log for hub NET1 of the log type in a fresh world of two dated
// columns (oneHubWorld), the tool's first-log flag on if it keeps one, and
// compares the cells it counted; a tool with the flag has turned it off.
inline void expectTraffic(LogType type, const std::vector<TrafficCase>& cases) {
    const scan::MailTool* tool = scan::mailTool(type);
    ASSERT_NE(tool, nullptr);
    for (const TrafficCase& c : cases) {
        ScanWorld ctx = oneHubWorld(type);
        if (tool->firstLog != nullptr) ctx.results.firstLog.*tool->firstLog = true;
        runScan(ctx, Pass::Traffic, c.log);
        EXPECT_EQ(nonZeroCells(ctx), c.cells) << c.name;
        if (tool->firstLog != nullptr) {
            EXPECT_FALSE(ctx.results.firstLog.*tool->firstLog) << c.name;
        }
    }
}

// A table row of a transfer-date test: a log, the hub's last transfer after
// it and the latest dates it files.
struct LogCase {
    const char* name;
    std::vector<std::string> lines;
    const char* lastTransfer;
    std::array<std::int32_t, 4> dates;
};

// Scans each log for hub NET1 of the log type in a fresh run.
inline void expectTransfers(LogType type, const std::vector<LogCase>& cases) {
    for (const auto& c : cases) {
        ScanWorld ctx = scanContext();
        HubEntry& hub = addHub(ctx, type, "NET1");
        runScan(ctx, Pass::TransferDates, c.lines);
        EXPECT_EQ(hub.lastTransfer, c.lastTransfer) << c.name;
        EXPECT_EQ(ctx.results.latestDates, c.dates) << c.name;
    }
}

}  // namespace kestral::testsupport
