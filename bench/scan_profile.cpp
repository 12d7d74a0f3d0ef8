// kestral_scanprofile: the two log passes of a run over a benchmark tree,
// without the screen or the bulletins, for profiling the scanners alone.
//   kestral_scanprofile TREE [REPEAT]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fstream>
#include <iterator>
#include "driver/configuration_reader.h"
#include "platform/host.h"
#include "scan/hub_scan.h"
#include "scan/traffic_table.h"
#include "shared/month_names.h"
#include "shared/run_stop.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string root = argv[1];
    int repeat = argc > 2 ? std::atoi(argv[2]) : 1;
    std::string drives = "KESTRAL_DRIVES=C=" + root;
    ::putenv(drives.data());
    ::putenv(const_cast<char*>("WCHOME=C:\\WC"));
    double best = 1e30;
    for (int i = 0; i < repeat; ++i) {
        kestral::RunContext ctx;
        ctx.host.drives = kestral::platform::driveMapFromEnvironment();
        try {
            auto start = std::chrono::steady_clock::now();
            // The limits as MAKEWILD.DAT gives them (version 4 layout).
            std::ifstream in(root + "/WC/MAKEWILD.DAT", std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            auto word = [&](std::size_t at) {
                return static_cast<unsigned char>(bytes[at]) |
                       static_cast<unsigned char>(bytes[at + 1]) << 8;
            };
            ctx.makewild.homeDirectory = "C:\\WC\\";
            ctx.makewild.packageVersion = 4;
            ctx.makewild.maxFileAreas = word(1105);
            ctx.makewild.maxConference = word(1107);
            kestral::scan::createTrafficTable(ctx.results.traffic, ctx.makewild.maxConference);
            ctx.confdescFileName = ctx.makewild.homeDirectory + "CONFDESC.DAT";
            kestral::driver::readConfiguration(ctx, "C:\\WC\\KESTRAL.CFG");
            int hubs = static_cast<int>(ctx.config.hubs.size());
            std::vector<kestral::platform::LineReader> logs(static_cast<std::size_t>(hubs));
            auto logOf = [&]() -> kestral::platform::LineReader& {
                return logs[static_cast<std::size_t>(ctx.currentHub - 1)];
            };
            for (ctx.currentHub = 1; ctx.currentHub <= hubs; ++ctx.currentHub) {
                kestral::platform::openText(
                    ctx.host.drives,
                    ctx.config.hubs[static_cast<std::size_t>(ctx.currentHub - 1)].logFileName,
                    logOf());
                kestral::scan::scanTransferDates(ctx, logOf());
            }
            for (int c = 0; c < 4; ++c)
                ctx.results.columnDate[static_cast<std::size_t>(c)] =
                    kestral::scan::columnDateFirstForm(
                        ctx.results.latestDates[static_cast<std::size_t>(c)]);
            ctx.results.firstLog = {true, true, true, true};
            for (ctx.currentHub = 1; ctx.currentHub <= hubs; ++ctx.currentHub) {
                long before = 0, after = 0;
                for (auto t : ctx.results.dailyTotals) before += t.in + t.out;
                kestral::platform::rewindLines(logOf());
                kestral::scan::scanTraffic(ctx, logOf());
                kestral::platform::closeLines(logOf());
                for (auto t : ctx.results.dailyTotals) after += t.in + t.out;
                if (i == 0) std::printf("hub %d counted %ld\n", ctx.currentHub, after - before);
            }
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count());
            if (i == 0) {
                std::printf("dates:");
                for (auto d : ctx.results.latestDates) std::printf(" %06d", d);
                std::printf("\ntotals in/out:");
                for (auto t : ctx.results.dailyTotals) std::printf(" %d/%d", t.in, t.out);
                std::printf("\nauto %d fwd %d\nlast transfers:", ctx.results.autoResponseCounts[0],
                            ctx.results.forwardedCounts[0]);
                for (const auto& h : ctx.config.hubs) std::printf(" [%s]", h.lastTransfer.c_str());
                long long sum = 0;
                int withTraffic = 0;
                for (const auto& row : ctx.results.traffic.rows) {
                    bool any = false;
                    for (const auto& cell : row)
                        sum += cell.in * 3 + cell.out * 7, any |= cell.in || cell.out;
                    withTraffic += any;
                }
                std::printf("\ntable checksum %lld, conferences with traffic %d\n", sum,
                            withTraffic);
            }
        } catch (const kestral::RunStop& stop) {
            std::printf("run stopped: %d %s\n", stop.errorNumber, stop.message.c_str());
            return 1;
        }
    }
    std::printf("best %.3f s\n", best);
    return 0;
}
