#pragma once
// Running one log reader of the scan subsystem over log lines written in the
// test. Header-only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/line_reader.h"
#include "scan/traffic_scans.h"
#include "scan/traffic_table.h"
#include "scan/transfer_dates.h"
#include "shared/run_context.h"
#include "support/bbs_tree.h"

namespace kestral::scantest {

enum class Pass { TransferDates, Traffic };

// A context with a traffic table of conferences 0 to maxConference.
inline RunContext scanContext(std::int32_t maxConference = 20) {
    RunContext ctx;
    scan::createTrafficTable(ctx.results.traffic, maxConference);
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

inline void selectHub(RunContext& ctx, int hub) {
    ctx.currentHub = hub;
}

// The column dates of the traffic pass, newest first ("0" for an empty one).
inline void setColumns(RunContext& ctx, std::array<std::int32_t, 4> dates) {
    for (std::size_t c = 0; c < 4; ++c)
        ctx.results.columnDate[c] = scan::columnDateFirstForm(dates[c]);
}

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

// Writes the lines as a DOS log and runs the reader of the current hub's log
// type for the pass over it.
inline void runScan(RunContext& ctx, Pass pass, const std::vector<std::string>& lines) {
    testsupport::BbsTree tree("log");
    tree.write("MAIL.LOG", testsupport::dosLines(lines));
    platform::LineReader log;
    ASSERT_EQ(platform::openLines(log, tree.path("MAIL.LOG").string()), 0);
    const LogType type = ctx.config.hubs.at(static_cast<std::size_t>(ctx.currentHub - 1)).logType;
    struct Closer {
        platform::LineReader& log;
        ~Closer() { platform::closeLines(log); }
    } closer{log};
    if (pass == Pass::TransferDates) {
        switch (type) {
            case LogType::Tnet:
                scan::scanTnetTransferDates(ctx, log);
                break;
            case LogType::Wildmail:
                scan::scanWildmailTransferDates(ctx, log);
                break;
            case LogType::PlatinumXpress:
                scan::scanPlatinumTransferDates(ctx, log);
                break;
            case LogType::ViaMail:
                scan::scanViaMailTransferDates(ctx, log);
                break;
            case LogType::GoMail:
                scan::scanGomailTransferDates(ctx, log);
                break;
            case LogType::WcUucp:
                scan::scanWcuucpTransferDates(ctx, log);
                break;
            case LogType::WcGateEcho:
                scan::scanWcgateTransferDates(ctx, log);
                break;
            case LogType::None:
                FAIL() << "hub without a log type";
        }
    } else {
        switch (type) {
            case LogType::Tnet:
                scan::scanTnetTraffic(ctx, log);
                break;
            case LogType::Wildmail:
                scan::scanWildmailTraffic(ctx, log);
                break;
            case LogType::GoMail:
                scan::scanGomailTraffic(ctx, log);
                break;
            default:
                FAIL() << "no traffic reader here for this log type";
        }
    }
}

// The in and out counters of a conference in a column (1..4).
inline TrafficCell cell(const RunContext& ctx, int conference, int column) {
    return ctx.results.traffic.rows.at(static_cast<std::size_t>(conference))
        .at(static_cast<std::size_t>(column - 1));
}

}  // namespace kestral::scantest

namespace kestral::scantest {

// One non-zero table cell: conference, column (1..4), in, out.
struct Count {
    int conference, column;
    std::int32_t in, out;
    bool operator==(const Count&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Count& c) {
    return os << "{conf " << c.conference << ", col " << c.column << ", in " << c.in << ", out "
              << c.out << "}";
}

// Every cell with a count, by conference then column.
inline std::vector<Count> countsOf(const RunContext& ctx) {
    std::vector<Count> counts;
    const auto& rows = ctx.results.traffic.rows;
    for (std::size_t conf = 0; conf < rows.size(); ++conf)
        for (std::size_t col = 0; col < 4; ++col)
            if (rows[conf][col].in != 0 || rows[conf][col].out != 0)
                counts.push_back({static_cast<int>(conf), static_cast<int>(col) + 1,
                                  rows[conf][col].in, rows[conf][col].out});
    return counts;
}

}  // namespace kestral::scantest
