/*
 * Goes through the preparations of a run and reports what the run would meet, without calling a
 * bulletin writer. The steps share RunContext: the drive map is filled first because the file
 * lookups depend on it, then MAKEWILD.DAT, whose values CONFDESC.DAT and the log passes need, then
 * the configuration, its hubs and its outputs. Each step adds lines and findings to one
 * CheckReport. A RunStop thrown inside attempt becomes a problem there, so one failure does not
 * hide the later ones. The report is printed at the end, and its problems decide the exit status.
 */
#include "driver/configuration_check.h"

#include <cstdio>
#include <string>
#include <vector>

#include "bbsdata/confdesc.h"
#include "bbsdata/makewild.h"
#include "bulletin/output_kinds.h"
#include "bulletin/output_request.h"
#include "console/failure_explanation.h"
#include "driver/check_report.h"
#include "driver/conference_ranges.h"
#include "driver/configuration_reader.h"
#include "driver/drive_words.h"
#include "driver/file_names.h"
#include "driver/ignored_lines.h"
#include "driver/phases.h"
#include "platform/file_probe.h"
#include "platform/host.h"
#include "scan/mail_tools.h"
#include "scan/traffic_table.h"
#include "shared/text.h"
#include "shared/version.h"

namespace kestral::driver {

namespace {

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string bothFormsOf(const RunContext& ctx, const std::string& dosName) {
    // The host form comes from ctx.host.drives, so checkDrives must have filled the map before
    // this is called.
    return bothForms(dosName, platform::hostNameOf(ctx.host.drives, dosName));
}

// What the run would show for a stop: the screen's own texts.
std::string stopInWords(const RunContext& ctx, const RunStop& stop) {
    // Reads ctx.host.ecode as the failing step left it, so it has to be called before the code is
    // cleared.
    switch (stop.kind) {
        case StopKind::FatalConfiguration:
            return "the run would end with " + quoted(trimBlanks(stop.message));
        case StopKind::FileErrorReport:
            return "the run would end with \"ECode error: " + std::to_string(ctx.host.ecode) + "\"";
        case StopKind::ErrorReport:
            break;
    }
    // Each part is added only when it is there. With error number 64, no message and an ECode of 0
    // the text is "the run would end with the error report (error 64)".
    std::string text = "the run would end with the error report";
    if (!stop.message.empty()) text += " " + quoted(stop.message);
    if (stop.errorNumber != 0) text += " (error " + std::to_string(stop.errorNumber) + ")";
    if (ctx.host.ecode != 0) text += " and \"ECode error: " + std::to_string(ctx.host.ecode) + "\"";
    return text;
}

// A stop turned into a problem: the file the host blamed, else the file the
// step was about, then what the run would show. ECode is cleared for the
// steps that follow.
void addStop(RunContext& ctx, CheckReport& report, const RunStop& stop, const std::string& stepFile,
             const FileFailure& probed = {}) {
    std::string text;
    // Three sources can name the culprit, and the first that knows something wins: the failure
    // recorded in the host state, then the probe the caller made, then the plain step text.
    if (auto failure = console::failureBehindStop(ctx.host, stop)) {
        // The closing "; " is part of what is compared below, so a failure text that is only the
        // beginning of a longer one does not pass for a repeat.
        text = console::failureInWords(*failure) + "; ";
        // A failure already blamed (the working directory, for every step
        // after it) is not listed again.
        for (const Finding& finding : report.findings)
            if (finding.kind == FindingKind::Problem && finding.text.starts_with(text))
                text.clear();
        // An emptied text marks a repeat. The codes are cleared on this way out too, or the next
        // step's stop would be described with this step's failure.
        if (text.empty()) {
            ctx.host.ecode = 0;
            ctx.host.failure = {};
            return;
        }
    } else if (probed.known())
        text = console::failureInWords(probed) + "; ";
    else if (!stepFile.empty())
        text = stepFile + ": ";
    // Must stay above the two clearing lines, since the wording still needs the ECode.
    text += stopInWords(ctx, stop);
    addFinding(report, FindingKind::Problem, text);
    ctx.host.ecode = 0;
    ctx.host.failure = {};
}

// Runs one step of the run; a stop becomes a problem. True when it went through.
template <typename Step>
bool attempt(RunContext& ctx, CheckReport& report, const std::string& stepFile, Step step) {
    // Catches RunStop and nothing else, so any other exception passes through to the caller.
    // Whatever the step stored in ctx before it stopped stays there, and a caller has to look at
    // the result before using values the step was meant to set.
    try {
        step();
        return true;
    } catch (const RunStop& stop) {
        addStop(ctx, report, stop, stepFile);
        return false;
    }
}

std::string foundThroughText(FoundThrough how) {
    switch (how) {
        case FoundThrough::AsNamed:
            return "as named";
        case FoundThrough::Wchome:
            return "through WCHOME";
        case FoundThrough::CurrentDirectory:
            return "in the current directory";
        case FoundThrough::Path:
            return "along PATH";
        case FoundThrough::NotFound:
            break;
    }
    return "not found";
}

std::string environmentText(const char* name) {
    const auto value = platform::environmentValue(name);
    // An empty value would be shown as a pair of quotes, which keeps it apart from "not set".
    return value ? quoted(*value) : std::string("not set");
}

void checkDrives(RunContext& ctx, CheckReport& report) {
    // The map is stored in the context rather than kept local, because the lookups and probes of
    // the later steps take it from there.
    ctx.host.drives = platform::driveMapFromEnvironment();
    const platform::DriveMap& drives = ctx.host.drives;
    addSection(report, "Drive map (KESTRAL_DRIVES " + environmentText("KESTRAL_DRIVES") + ")");
    // Only letters with a host folder are listed; the empty ones would add up to 26 lines that say
    // nothing.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (!drives.hostRoot[static_cast<std::size_t>(letter - 'A')].empty())
            addLine(report, driveInWords(drives, letter));
    // A bad entry would end the run, but the check notes it and goes on with the map as it stands,
    // so that the files can still be looked at.
    if (!drives.badEntry.empty())
        addFinding(report, FindingKind::Problem,
                   "KESTRAL_DRIVES: entry not understood: " + drives.badEntry +
                       "; the run would end with " +
                       quoted("KESTRAL_DRIVES entry not understood: " + drives.badEntry));
    const std::string here = platform::hostWorkingDirectory();
    // No location means that the host's working directory lies under none of the mapped folders.
    // Otherwise the DOS form is put together from its parts: drive C and directory BBS give
    // C:\BBS.
    if (auto location = platform::currentLocation(ctx.host.drives)) {
        addLine(report,
                "current directory: " +
                    bothForms(std::string(1, location->drive) + ":\\" + location->directory, here));
    } else {
        addLine(report, "current directory: " + here + ", under no mapped drive");
        addFinding(report, FindingKind::Problem,
                   here +
                       ": the working directory lies under no mapped drive; the run would end "
                       "at once with \"ECode error: 259\"");
    }
    addLine(report, "WCHOME: " + environmentText("WCHOME"));
    addLine(report, "PATH: " + environmentText("PATH"));
}

bool checkMakewild(RunContext& ctx, CheckReport& report) {
    addSection(report, "MAKEWILD.DAT");
    // The step's file name is passed for the case where the stop carries no failure of its own;
    // the problem then still says which file it concerns.
    const bool read = attempt(ctx, report, "MAKEWILD.DAT", [&] {
        ctx.makewild = bbsdata::readMakewild(ctx.host);
        // Stored now because checkConfiguration hands this name to the reader as the one that
        // stands until a BBSNAME= line. If readMakewild stops, the assignment is not reached.
        ctx.config.bbsName = ctx.makewild.bbsName;
    });
    if (!read) {
        addLine(report, "not read: see the problems below");
        return false;
    }
    const MakewildInfo& info = ctx.makewild;
    addLine(report,
            bothFormsOf(ctx, info.fileName) + ", found " + foundThroughText(info.foundThrough));
    addLine(report, "package version " + std::to_string(info.packageVersion) +
                        ", highest conference " + std::to_string(info.maxConference) + ", " +
                        std::to_string(info.maxFileAreas) + " file areas");
    addLine(report, "BBS name: " + quoted(info.bbsName));
    // The log passes count into this table, so it has to exist before checkHubs, and its size
    // follows the highest conference. When MAKEWILD.DAT was not read the function has already
    // returned, and the passes are skipped.
    scan::createTrafficTable(ctx.results.traffic, ctx.makewild.maxConference);
    return true;
}

void checkConfdesc(RunContext& ctx, CheckReport& report) {
    addSection(report, "CONFDESC.DAT");
    // The two parts are joined without a separator, so homeDirectory has to bring its own closing
    // backslash.
    const std::string name = ctx.makewild.homeDirectory + "CONFDESC.DAT";
    if (!attempt(ctx, report, bothFormsOf(ctx, name), [&] { requireConfdesc(ctx); })) {
        addLine(report, bothFormsOf(ctx, name) + ": not found");
        return;
    }
    // Getting through requireConfdesc is not taken as proof that the file can be read. The probe
    // asks separately and also gives the size needed for the record count.
    const platform::InputProbe probe = platform::probeInput(ctx.host.drives, name);
    const int recordSize =
        bbsdata::conferenceRecordSize(ctx.makewild.packageVersion, ctx.makewild.maxFileAreas);
    if (probe.state != platform::InputState::Present) {
        addLine(report, bothForms(name, probe.hostName) + ": cannot be read");
        addFinding(report, FindingKind::Problem,
                   console::failureInWords(probe.failure) +
                       "; the run ends when it looks up a conference name");
        return;
    }
    // The division drops an incomplete last record: 1000 bytes in 300-byte records would be shown
    // as 3 records.
    addLine(report, bothForms(name, probe.hostName) + ", found, " + std::to_string(recordSize) +
                        "-byte records, " + std::to_string(probe.size / recordSize) + " records");
}

// How much of the configuration the check could take in.
enum class ConfigurationRead { NotFound, Partly, Whole };

ConfigurationRead checkConfiguration(RunContext& ctx, CheckReport& report) {
    addSection(report, "Configuration file");
    // Serves only the report's wording in this function: a blank command tail stands for
    // KESTRAL.CFG, and anything else is shown trimmed and in upper case. The search itself is made
    // by locateConfiguration from the context.
    const std::string asked = trimBlanks(ctx.commandTail).empty()
                                  ? std::string("KESTRAL.CFG")
                                  : upperAscii(trimBlanks(ctx.commandTail));
    if (!attempt(ctx, report, asked, [&] { locateConfiguration(ctx); })) {
        addLine(report, asked + ": not found");
        return ConfigurationRead::NotFound;
    }
    // Formed only after locateConfiguration went through, because configFileName is not to be
    // relied on before that.
    const std::string file = bothFormsOf(ctx, ctx.configFileName);
    addLine(report, file + ", found " + foundThroughText(ctx.configFoundThrough));

    std::vector<IgnoredLine> ignored;
    attempt(ctx, report, file,
            [&] { ignored = linesLikeMistypedKeys(ctx.host.drives, ctx.configFileName); });
    // A bad HIGHLIGHT= list is noted and the file read on to its end; any
    // other stop leaves nothing of the file read.
    bool whole = true;
    try {
        ConfigurationReading reading =
            readWholeConfiguration(ctx.host.drives, ctx.configFileName, ctx.config.bbsName);
        ctx.config = std::move(reading.config);
        if (reading.highlightError)
            addFinding(report, FindingKind::Problem,
                       file + ": the run would end with the error report " +
                           quoted(kHighlightErrorMessage));
    } catch (const RunStop& stop) {
        whole = false;
        addStop(ctx, report, stop, file);
    }
    const Configuration& config = ctx.config;
    addLine(report, "BBS name: " + quoted(config.bbsName));
    // The flag tells a file without a HIGHLIGHT= list from one whose list is there.
    addLine(report, "HIGHLIGHT: " + (config.highlightGiven ? conferenceRanges(config.highlight)
                                                           : "none given"));
    addLine(report, "EXCLUDE: " + conferenceRanges(config.exclude));
    addLine(report, std::to_string(config.outputs.size()) + " outputs, " +
                        std::to_string(config.hubs.size()) + " hubs" +
                        (whole ? "" : ", as far as the file could be read"));
    for (const IgnoredLine& line : ignored) {
        addLine(report, "line " + std::to_string(line.number) + " ignored: " + quoted(line.text) +
                            " (" + line.why + ")");
        addFinding(report, FindingKind::Warning,
                   file + ": line " + std::to_string(line.number) + " " + quoted(line.text) +
                       " is ignored by the run: " + line.why);
    }
    // The two checks are separate attempts, so a fault in the hubs does not keep bad file names
    // from being reported, although a run would end at the first stop.
    attempt(ctx, report, file, [&] { validateHubs(ctx.config.hubs); });
    // refuseBadFileNames stops with an error number and no file name, so the step text spells out
    // the cause that the problem would otherwise lack.
    attempt(ctx, report, file + ": a file name in it holds a wildcard or a control byte",
            [&] { refuseBadFileNames(ctx.config); });
    return whole ? ConfigurationRead::Whole : ConfigurationRead::Partly;
}

std::string dateText(std::int32_t yymmdd) {
    return scan::columnDateSecondForm(scan::columnDateFirstForm(yymmdd));
}

// "04-15-96 01:05" from a last-transfer text yymmddhh:mm.
std::string lastTransferText(const std::string& text) {
    // Six digits of date and five characters of time make 11, the least the cuts below need. A
    // shorter text is shown as it is, and an empty one as "none". For "96041501:05" the cuts give
    // 04, 15, 96 and 01:05.
    if (text.size() < 11) return text.empty() ? "none" : text;
    return text.substr(2, 2) + "-" + text.substr(4, 2) + "-" + text.substr(0, 2) + " " +
           text.substr(6, 5);
}

// The logs are scanned only when MAKEWILD.DAT was read: the traffic table
// and the wcUUCP names need its limits and home directory.
enum class LogPasses { Run, Skip };

void checkHubs(RunContext& ctx, CheckReport& report, ConfigurationRead read, LogPasses passes) {
    // A reference and not a copy, so the lastTransfer shown further down is the one present after
    // the log passes.
    const auto& hubs = ctx.config.hubs;
    // One probe for each hub in hub order, so logs[i], records[i] and hubs[i] belong together
    // throughout the function.
    std::vector<platform::InputProbe> logs;
    for (const HubEntry& hub : hubs)
        logs.push_back(platform::probeInput(ctx.host.drives, hub.logFileName));

    // Sized even when the passes are skipped; the loop below then reads default records instead of
    // running past the end.
    std::vector<HubPassRecord> records(hubs.size());
    // All hubs are scanned before the first is reported, because the column dates compared below
    // are settled by the logs together.
    if (passes == LogPasses::Run) runLogPasses(ctx, records);
    // What a run would warn of on standard error (a count held at its limit).
    for (const std::string& warning : ctx.console.heldWarnings) {
        std::string_view text = warning;
        // The prefix "kestral: " is nine characters long. It suits standard error but would only
        // be noise inside a finding.
        if (text.starts_with("kestral: ")) text.remove_prefix(9);
        addFinding(report, FindingKind::Warning, std::string(text));
    }
    // Emptied once they are findings, so the same warnings are not left waiting to be shown a
    // second time.
    ctx.console.heldWarnings.clear();

    addSection(report, "Hubs (" + std::to_string(hubs.size()) + ")");
    if (passes == LogPasses::Skip)
        addLine(report, "logs not scanned: MAKEWILD.DAT could not be read");
    bool anyFound = false;
    for (std::size_t i = 0; i < hubs.size(); ++i) {
        const HubEntry& hub = hubs[i];
        const platform::InputProbe& log = logs[i];
        const HubPassRecord& record = records[i];
        const std::string number = std::to_string(i + 1);
        const std::string_view tool = scan::toolNameOf(hub);
        std::string head = number + ": " + std::string(tool.empty() ? "no LOGTYPE=" : tool);
        if (!hub.hubId.empty()) head += ", HUBID " + std::string(trimBlanks(hub.hubId));
        addLine(report, head);

        if (hub.networkName.starts_with('@')) {
            const std::string name = hub.networkName.substr(1);
            const platform::InputProbe description = platform::probeInput(ctx.host.drives, name);
            const std::string both = bothForms(name, description.hostName);
            switch (description.state) {
                case platform::InputState::Present:
                    addLine(report, "   network: description file " + both + ", found");
                    break;
                // Only a warning, since the bulletins are still written with a substitute text. A
                // description file that exists but cannot be read is a problem, because the run
                // would end on it.
                case platform::InputState::Missing:
                    addLine(report, "   network: description file " + both + ", not found");
                    addFinding(report, FindingKind::Warning,
                               both + ": description file of hub " + number +
                                   " not found; the bulletins show \"HUB DESCRIPTION FILE NOT "
                                   "FOUND\"");
                    break;
                case platform::InputState::Refused:
                case platform::InputState::NotRegular:
                    addLine(report, "   network: description file " + both + ", cannot be read");
                    addFinding(report, FindingKind::Problem,
                               console::failureInWords(description.failure) +
                                   "; the run would end when it writes the network table");
                    break;
            }
        } else {
            addLine(report, "   network: " + quoted(hub.networkName));
        }

        const std::string both = bothForms(hub.logFileName, log.hostName);
        if (log.state == platform::InputState::Present) {
            anyFound = true;
            addLine(report, "   log: " + both + ", " + std::to_string(log.size) + " bytes");
        } else if (log.state == platform::InputState::Missing) {
            addLine(report, "   log: " + both + ", missing");
        } else {
            // The probe could not use this log, but the pass may have found it all the same.
            // Taking its word keeps the "no log was found" problem below from being raised
            // wrongly.
            anyFound = anyFound || record.logFound;
            addLine(report,
                    "   log: " + both +
                        (log.state == platform::InputState::Refused ? ", refused"
                                                                    : ", not a regular file"));
        }
        // A stop from the pass comes first, as it means the run would end here. The probe's own
        // verdict is used only when there was none, and then a missing or unreadable log is a
        // warning, because the run goes on with the next hub.
        if (record.stop) {
            addStop(ctx, report, *record.stop, both, log.failure);
        } else if (log.state == platform::InputState::Missing) {
            addFinding(report, FindingKind::Warning,
                       both + ": log of hub " + number + " not found; the run skips the hub");
        } else if (log.state != platform::InputState::Present) {
            addFinding(report, FindingKind::Warning,
                       console::failureInWords(log.failure) + "; the run skips hub " + number);
        }
        // The remaining lines describe what was read from the log, so they are left out for one
        // that was not present.
        if (log.state != platform::InputState::Present) continue;
        addLine(report, "   last transfer: " + lastTransferText(hub.lastTransfer));
        std::string dates;
        // Lists only those of the log's dates that also ended up as columns; 0 marks an unused
        // place. With 960415, 960414 and 0 in the record and 960416 and 960415 as the final dates,
        // just 960415 is shown.
        for (std::int32_t date : record.latestDates) {
            if (date == 0) continue;
            bool column = false;
            for (std::int32_t latest : ctx.results.latestDates) column = column || latest == date;
            if (!column) continue;
            if (!dates.empty()) dates += ", ";
            dates += dateText(date);
        }
        addLine(report, "   column dates from this log: " + (dates.empty() ? "none" : dates));
    }
    // When not one log is found, the drive map is a likely cause, so a single problem names the
    // first log in both forms together with every mapped drive. hubs is not empty here, which
    // front() relies on.
    if (!hubs.empty() && !anyFound) {
        std::string drives;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            if (ctx.host.drives.hostRoot[static_cast<std::size_t>(letter - 'A')].empty()) continue;
            if (!drives.empty()) drives += ", ";
            drives += driveInWords(ctx.host.drives, letter);
        }
        addFinding(report, FindingKind::Problem,
                   noLogFoundWords(hubs.size()) + (hubs.size() == 1 ? ": " : ", the first ") +
                       bothForms(hubs.front().logFileName, logs.front().hostName) + "; " + drives);
    } else if (hubs.empty() && read == ConfigurationRead::Whole) {
        // Given only when the file was read whole: after a partial reading an empty hub list does
        // not show that there is no LOGFILE= line.
        addFinding(report, FindingKind::Warning,
                   bothFormsOf(ctx, ctx.configFileName) +
                       ": no LOGFILE= line; the bulletins show no traffic");
    }

    std::string columns;
    for (const std::string& date : ctx.results.columnDate) {
        if (!columns.empty()) columns += ", ";
        // An undated column's placeholder holds no digit.
        columns +=
            date.find_first_of("0123456789") == std::string::npos ? std::string("none") : date;
    }
    addSection(report, "Column dates: " + columns);
}

void checkOutputs(RunContext& ctx, CheckReport& report) {
    const std::vector<std::string> lines = outputLines(ctx);
    addSection(report, "Outputs (" + std::to_string(lines.size()) + ")");
    // Looks at all outputs together, before the loop takes them one by one. A stop becomes one
    // problem, and the list of outputs still follows.
    attempt(ctx, report, bothFormsOf(ctx, ctx.configFileName),
            [&] { refuseOutputsOverInputs(ctx, lines); });
    // Asked once before the loop, as the answer is the same for each output.
    const bool ripTemplate = platform::countFiles(ctx.host.drives, kRipTemplateName) > 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string number = std::to_string(i + 1);
        const bulletin::OutputKind* kind = bulletin::outputKindOf(line);
        // A line of no known kind is passed over, but it keeps its place in the count, so the
        // numbers shown match the positions in lines.
        if (kind == nullptr) continue;
        const auto request = bulletin::outputRequestOf(line);
        if (!request) {
            addLine(report, number + ": " + std::string(kind->name) + ", " + quoted(line) +
                                " too short: the run skips it");
            addFinding(report, FindingKind::Warning,
                       bothFormsOf(ctx, ctx.configFileName) + ": output line " + quoted(line) +
                           " names no file; the run skips it");
            continue;
        }
        std::string head = number + ": " + std::string(kind->name) + ", " +
                           (request->mode == bulletin::ColourMode::Colour ? "colour" : "plain");
        // Matches ".RIP" anywhere in the name, not just at its end, and only in upper case.
        if (request->fileName.find(".RIP") != std::string::npos)
            head += ripTemplate ? ", RIP header from KESTRAL.RIP" : ", RIP (no KESTRAL.RIP here)";
        if (request->cls) head += ", CLS";
        if (request->pause) head += ", PAUSE";
        if (request->enter) head += ", ENTER";
        addLine(report, head);

        const platform::OutputProbe probe =
            platform::probeOutput(ctx.host.drives, request->fileName);
        const std::string both = bothForms(request->fileName, probe.hostName);
        // Only the Writable case uses continue, which goes on to the next output. The others break
        // out of the switch and so reach the problem added below it.
        switch (probe.state) {
            case platform::OutputState::Writable:
                addLine(report, "   " + both + ": folder writable, " +
                                    (probe.replaces ? "would replace a file of " +
                                                          std::to_string(probe.size) + " bytes"
                                                    : std::string("would create it")));
                continue;
            case platform::OutputState::BadName:
                addLine(report, "   " + both + ": not a file name the run can write");
                break;
            case platform::OutputState::NoFolder:
                addLine(report, "   " + both + ": folder missing");
                break;
            case platform::OutputState::NotWritable:
                addLine(report, "   " + both + ": folder not writable");
                break;
            case platform::OutputState::NotAFile:
                addLine(report, "   " + both + ": not a regular file, the run replaces none");
                break;
        }
        addFinding(report, FindingKind::Problem,
                   console::failureInWords(probe.failure) + "; the run would end writing output " +
                       number);
    }
}

}  // namespace

// The screen is silenced before any step runs, because the steps share their code with the run and
// could otherwise write between the lines of the report.
ExitStatus runConfigurationCheck(RunContext& ctx) {
    // Nothing of the run's own screen: the report is the only output.
    ctx.console.mode = console::DisplayMode::Silent;
    ctx.console.videoSource = console::VideoSource::Fixed;

    CheckReport report;
    report.lines.push_back("kestral " + std::string(kVersionText) + " configuration test");
    checkDrives(ctx, report);
    const bool makewildRead = checkMakewild(ctx, report);
    if (makewildRead) checkConfdesc(ctx, report);
    // Checked even when MAKEWILD.DAT failed; its faults do not depend on that file. Only the log
    // passes are then left out.
    const ConfigurationRead read = checkConfiguration(ctx, report);
    // Without a configuration file there are no hubs or outputs to look at, and its absence has
    // already been noted as a problem.
    if (read != ConfigurationRead::NotFound) {
        checkHubs(ctx, report, read, makewildRead ? LogPasses::Run : LogPasses::Skip);
        checkOutputs(ctx, report);
    }
    // CONFDESC.DAT may have been left open by a lookup.
    attempt(ctx, report, ctx.confdescFileName,
            [&] { bbsdata::closeConferenceFile(ctx.confdesc, ctx.host); });

    // Printed after the closing step above, so that a failure to close still appears in the report
    // and in the exit status.
    printReport(report, stdout);
    // Warnings alone still give Success; a single problem is enough for CheckFoundProblems.
    return countOf(report, FindingKind::Problem) == 0 ? ExitStatus::Success
                                                      : ExitStatus::CheckFoundProblems;
}

}  // namespace kestral::driver
