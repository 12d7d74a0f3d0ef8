#include "driver/run.h"

#include <string>

#include "bbsdata/confdesc.h"
#include "bbsdata/makewild.h"
#include "console/screen.h"
#include "driver/phases.h"
#include "platform/host.h"
#include "scan/traffic_table.h"
#include "shared/run_stop.h"

namespace kestral::driver {

namespace {

void drawProgressScreen(RunContext& ctx) {
    ctx.console.title1 =
        " KESTRAL version " + ctx.versionText + ", for Wildcat 4.x & 3.x BBS network mail ";
    ctx.console.title2 = "Echomail and netmail traffic bulletins from the mail tools' logs";
    ctx.console.title3 = "Free for every sysop to use and share";
    console::drawFrame(ctx);
}

// "Output file is complete." or "Output files are complete.", two rows below
// the last "Writing: " row, yellow on blue whatever the screen.
void showCompletion(RunContext& ctx) {
    console::pause(ctx, 1);
    bool several = ctx.config.outputs.size() > 1;
    std::string text = std::string("Output file") + (several ? "s are" : " is") + " complete.";
    console::setColoursDirect(ctx, 14, 1);
    console::showStatus(ctx, ctx.outputRow + 2, text);
}

}  // namespace

void runKestral(RunContext& ctx) {
    ctx.host.drives = platform::driveMapFromEnvironment();
    // A mistyped drive map would send every search to the wrong folders and
    // end in puzzling "not found" messages: name the entry instead.
    if (!ctx.host.drives.badEntry.empty())
        stopFatalConfiguration("KESTRAL_DRIVES entry not understood: " + ctx.host.drives.badEntry);

    // Read before anything is drawn: its failures show on the bare screen, on
    // their own rows when that screen is a terminal, so the console starts first.
    console::startConsole(ctx);
    bbsdata::readMakewild(ctx);
    scan::createTrafficTable(ctx.results.traffic, ctx.makewild.maxConference);

    drawProgressScreen(ctx);

    locateAndReadConfiguration(ctx);
    runLogPasses(ctx);
    runWritingPhase(ctx);

    showCompletion(ctx);
    // MAKEWILD.DAT was closed as soon as it was read; CONFDESC.DAT may still be open.
    bbsdata::closeConferenceFile(ctx);
}

}  // namespace kestral::driver
