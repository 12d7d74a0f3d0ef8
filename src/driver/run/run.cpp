#include "driver/run/run.h"

#include <optional>
#include <string>

#include "bbsdata/confdesc.h"
#include "bbsdata/makewild.h"
#include "console/failure_explanation.h"
#include "console/run_end.h"
#include "console/screen.h"
#include "console/warnings.h"
#include "driver/configuration/configuration_phase.h"
#include "driver/configuration/file_names.h"
#include "driver/passes/link_health.h"
#include "driver/passes/log_passes.h"
#include "driver/run/writing_phase.h"
#include "platform/dos/binary_file.h"
#include "platform/dos/current_directory.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/file_probe.h"
#include "platform/wall_clock.h"
#include "scan/traffic_table.h"
#include "shared/run_stop.h"
#include "shared/version.h"

namespace kestral::driver {

namespace {

void drawProgressScreen(RunContext& ctx) {
    ctx.console.title1 = " KESTRAL version " + std::string(kVersionText) +
                         ", for Wildcat 4.x & 3.x BBS network mail ";
    ctx.console.title2 = "Echomail and netmail traffic bulletins from the mail tools' logs";
    ctx.console.title3 = "Free for every sysop to use and share";
    console::drawFrame(ctx.console);
}

// "Output file is complete." or "Output files are complete.", two rows below
// the last "Writing: " row, yellow on blue whatever the screen.
void showCompletion(RunContext& ctx) {
    console::pause(ctx.console, 1);
    bool several = ctx.config.outputs.size() > 1;
    std::string text = std::string("Output file") + (several ? "s are" : " is") + " complete.";
    console::setColoursDirect(ctx.console, 14, 1);
    console::showStatus(ctx.console, ctx.outputRow + 2, text);
}

// The files a stopped run may still hold open. Output files are closed (and
// their temporary files removed) as the stop unwinds, before any report is
// shown. Closing leaves ECode as the failure left it: the report still reads it.
void closeOpenFiles(RunContext& ctx) {
    if (ctx.confdesc.handle == 0) return;
    const platform::ECode ecode = ctx.host.ecode;
    platform::closeFile(ctx.host, ctx.confdesc.handle);  // sets the handle to 0
    ctx.confdesc.opened = false;
    ctx.host.ecode = ecode;
}

}  // namespace

// The configuration test (runConfigurationCheck) walks the same steps and
// says what each would do; a step added here belongs there too.
void runKestral(RunContext& ctx) {
    // One date for the whole run: the link health and the JSON output agree.
    ctx.runTime = platform::wallClockNow();
    ctx.host.drives = platform::driveMapFromEnvironment();
    // A mistyped drive map would send every search to the wrong folders and
    // end in puzzling "not found" messages: name the entry instead.
    if (!ctx.host.drives.badEntry.empty())
        stopFatalConfiguration("KESTRAL_DRIVES entry not understood: " + ctx.host.drives.badEntry);
    // Every relative name the run meets (in KESTRAL.CFG, WCHOME, PATH) is
    // taken from the current directory: outside every mapped drive it would
    // lead off the BBS's drives, so such a run ends before it reads anything.
    int currentDriveNumber = 0;
    platform::getCurrentDir(ctx.host, 0, currentDriveNumber);
    if (ctx.host.ecode != platform::ECode::Success) stopWithFileError();

    // Read before anything is drawn: its failures show on the bare screen, on
    // their own rows when that screen is a terminal, so the console starts first.
    console::startConsole(ctx.console);
    ctx.makewild = bbsdata::readMakewild(ctx.host);
    ctx.config.bbsName = ctx.makewild.bbsName;
    scan::createTrafficTable(ctx.results.traffic, ctx.makewild.maxConference);

    drawProgressScreen(ctx);

    locateAndReadConfiguration(ctx);
    refuseBadFileNames(ctx.config);
    runLogPasses(ctx);
    ctx.health = assessLinks(ctx);
    addLinkWarnings(ctx, ctx.health, ctx.warnings);
    runWritingPhase(ctx);
    // The links that need a look, one line each on standard error, in hub
    // order: at once in plain mode (cron mails them), on a terminal once the
    // screen is handed back.
    for (const RunWarning& warning : ctx.warnings)
        if (warning.kind == WarningKind::LinkHealth)
            console::warn(ctx.console, "kestral: " + warning.text);

    showCompletion(ctx);
    // MAKEWILD.DAT was closed as soon as it was read; CONFDESC.DAT may still be open.
    bbsdata::closeConferenceFile(ctx.confdesc, ctx.host);
}

ExitStatus finishRun(RunContext& ctx) {
    console::endRun(ctx.console);
    return ExitStatus::Success;
}

ExitStatus reportStoppedRun(RunContext& ctx, const RunStop& stop) {
    // Taken before CONFDESC.DAT is closed, which would clear it.
    const std::optional<FileFailure> failure = console::failureBehindStop(ctx.host, stop);
    closeOpenFiles(ctx);
    const ExitStatus status = console::reportStop(ctx.console, stop, ctx.host.ecode);
    // The screen is restored by now: the file to blame, in host terms.
    if (failure) console::printNote(console::failureInWords(*failure));
    // A configuration file not found: the name and where it was looked for.
    if (stop.kind == StopKind::FatalConfiguration && stop.file.known())
        console::printNote(console::failureInWords(stop.file));
    // What is wrong in the configuration file, where the screen says only "bad format".
    if (!stop.explanation.empty())
        console::printNote(
            console::failureInWords({ctx.configFileName,
                                     platform::hostNameOf(ctx.host.drives, ctx.configFileName),
                                     {}}) +
            " " + stop.explanation);
    return status;
}

}  // namespace kestral::driver
