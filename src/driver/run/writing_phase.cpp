// The writing phase: every output line, in configuration order, goes to the
// writer its key names, with a "Writing: " row on the screen while it works.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bulletin/history_merge.h"
#include "bulletin/output_kinds.h"
#include "console/screen.h"
#include "console/warnings.h"
#include "driver/configuration/file_names.h"
#include "driver/run/writing_phase.h"
#include "platform/dos/file_identity.h"
#include "platform/dos/file_probe.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {

constexpr int kColumn = 18;

// The file name shown for an output line: from the drive letter (the character
// before the first colon) to the first blank (or tab) after it. A line without a colon
// shows its file name as given after the key.
std::string displayName(std::string_view line) {
    std::string_view rest;
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        rest = line.substr(colon == 0 ? 0 : colon - 1);
        return std::string(rest.substr(0, rest.find_first_of(" \t", 1)));
    }
    const std::size_t equals = line.find('=');
    rest = trimLeading(equals == std::string_view::npos ? line : line.substr(equals + 1));
    return std::string(rest.substr(0, rest.find_first_of(" \t")));
}

using platform::FileIdentity;
using platform::identityOf;

// Every file the run reads: the configuration, the BBS package's two files,
// the logs, the hub description files and the RIP header.
std::vector<FileIdentity> inputIdentities(const RunContext& ctx) {
    std::vector<std::string> names = {ctx.configFileName, ctx.makewild.fileName,
                                      ctx.confdescFileName, std::string(kRipTemplateName)};
    for (const HubEntry& hub : ctx.config.hubs) {
        names.push_back(hub.logFileName);
        if (hub.networkName.starts_with('@')) names.push_back(hub.networkName.substr(1));
    }
    std::vector<FileIdentity> identities;
    for (const std::string& name : names)
        if (auto identity = identityOf(ctx.host.drives, name)) identities.push_back(*identity);
    return identities;
}

}  // namespace

// A slip in an output line (HELLO=C:\TNET\TNET.LOG) would replace a mail log,
// MAKEWILD.DAT or the configuration itself with a bulletin. Such a run stops
// before any bulletin is written.
void refuseOutputsOverInputs(RunContext& ctx, const std::vector<std::string>& lines) {
    const std::vector<FileIdentity> inputs = inputIdentities(ctx);
    // The traffic history is read too, by its own merge and the trend
    // bulletins: only its HISTORY= line may replace it.
    std::optional<FileIdentity> history;
    if (const auto name = bulletin::historyFileOf(ctx.config))
        history = identityOf(ctx.host.drives, *name);
    for (const std::string& line : lines) {
        const auto name = outputFileName(line);
        if (!name) continue;
        const auto identity = identityOf(ctx.host.drives, *name);
        if (!identity) continue;
        const bool overHistory =
            history && *history == *identity && !line.starts_with(bulletin::kHistoryKey);
        for (const FileIdentity& input : inputs)
            if (input == *identity || overHistory)
                stopWithMessageAbout(
                    "Output file is an input of the run: " + *name,
                    FileFailure{*name, platform::hostNameOf(ctx.host.drives, *name),
                                "the run reads this file; no bulletin replaces it"});
    }
}

void runWritingPhase(RunContext& ctx) {
    const std::vector<std::string>& lines = ctx.config.outputs;
    refuseOutputsOverInputs(ctx, lines);
    ctx.outputRow = console::kFirstOutputRow;
    // Every output is written complete before any is put in place: a run
    // that stops at its fifth leaves all the night's bulletins as they were.
    platform::OutputBatch batch;
    for (const std::string& line : lines) {
        const std::string shown = "Writing: " + displayName(line);

        console::showPhaseAt(ctx.console, console::PhaseStage::Active, ctx.outputRow, kColumn,
                             shown);
        bulletin::writeOutput(forBulletins(ctx), line, batch);
        for (const std::string& warning : ctx.outputWarnings) console::warn(ctx.console, warning);
        ctx.outputWarnings.clear();
        console::showPhaseAt(ctx.console, console::PhaseStage::Done, ctx.outputRow, kColumn, shown);

        // The console knows the screen's height once it has set a colour.
        const int lastRow = ctx.console.screenRows - 4;
        ++ctx.outputRow;
        if (ctx.outputRow > lastRow) {
            console::clearRows(ctx.console, console::kFirstOutputRow, lastRow);
            ctx.outputRow = console::kFirstOutputRow;
        }
    }
    platform::putInPlace(batch);
}

}  // namespace kestral::driver
