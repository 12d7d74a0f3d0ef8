// kestral_scanprofile: the two log passes of a run over a benchmark tree,
// without the bulletins and with the screen's lines thrown away, for
// profiling the scanners alone.
//   kestral_scanprofile TREE [REPEAT]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bbsdata/confdesc.h"
#include "bbsdata/makewild.h"
#include "driver/configuration/configuration_reader.h"
#include "driver/passes/log_passes.h"
#include "driver/run/run_context.h"
#include "platform/dos/drive_map.h"
#include "scan/traffic_table.h"
#include "shared/run_stop.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string root = argv[1];
    int repeat = argc > 2 ? std::atoi(argv[2]) : 1;
    // putenv keeps a pointer to this text instead of copying it, so the string has to live,
    // unchanged, as long as the environment is read; here that is the whole of main.
    std::string drives = "KESTRAL_DRIVES=C=" + root;
    ::putenv(drives.data());
    ::putenv(const_cast<char*>("WCHOME=C:\\WC"));
    std::FILE* screen = std::fopen("/dev/null", "w");
    double best = 1e30;
    for (int i = 0; i < repeat; ++i) {
        // A fresh context for each repeat keeps counts from adding up over the runs, so every
        // repeat does the same work.
        kestral::RunContext ctx;
        ctx.console.out = screen;
        ctx.console.errorOut = screen;
        // Has to come after the putenv calls above, which supply the drive mapping.
        ctx.host.drives = kestral::platform::driveMapFromEnvironment();
        try {
            // The timed part takes in the reading of the data files and the configuration as well
            // as the passes, but not the printing below.
            auto start = std::chrono::steady_clock::now();
            // MAKEWILD.DAT comes first: its highest conference sizes the traffic table, and its
            // home directory leads to the two files read next.
            ctx.makewild = kestral::bbsdata::readMakewild(ctx.host);
            kestral::scan::createTrafficTable(ctx.results.traffic, ctx.makewild.maxConference);
            ctx.confdescFileName = ctx.makewild.homeDirectory + "CONFDESC.DAT";
            ctx.confdesc = kestral::bbsdata::confdescFile(ctx.confdescFileName, ctx.makewild);
            ctx.config = kestral::driver::readConfiguration(
                ctx.host.drives, ctx.makewild.homeDirectory + "KESTRAL.CFG", ctx.makewild.bbsName);
            // The passes of the run itself.
            kestral::driver::runLogPasses(ctx);
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            // The fastest repeat is kept, since other load on the machine only adds time.
            best = std::min(best, took.count());
            // The results are printed for the first repeat alone, after its time is taken, so that
            // two builds can be compared for equal output.
            if (i == 0) {
                std::printf("dates:");
                for (auto d : ctx.results.latestDates) std::printf(" %06d", d);
                std::printf("\ntotals in/out:");
                for (auto t : ctx.results.dailyTotals) std::printf(" %d/%d", t.in, t.out);
                std::printf("\nauto %d fwd %d\nlast transfers:", ctx.results.autoResponseCounts[0],
                            ctx.results.forwardedCounts[0]);
                for (const auto& h : ctx.config.hubs) std::printf(" [%s]", h.lastTransfer.c_str());
                // The unequal weights make the sum change when in and out are swapped: 2 in and 1
                // out give 13, 1 in and 2 out give 17. A conference counts once as having traffic,
                // however many of its cells are filled.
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
            std::printf("run stopped: %d %s\n", static_cast<int>(stop.errorNumber),
                        stop.message.c_str());
            return 1;
        }
    }
    std::printf("best %.3f s\n", best);
    return 0;
}
