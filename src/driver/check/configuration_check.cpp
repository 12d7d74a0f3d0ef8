/*
 * Takes the steps of a run one by one and turns what would stop or weaken it into findings of one
 * CheckReport, printed at the end. RunContext carries what each step reads to the next: the drive
 * map, then the MAKEWILD data, then the configuration with its hubs and outputs, so the order of
 * the calls matters. A step that stops throws RunStop, which addStop makes a problem, so that the
 * check can go on. CheckState remembers causes already blamed, and later steps use it to leave out
 * their consequences. The number of problems decides the exit status.
 */
#include "driver/check/configuration_check.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bbsdata/confdesc.h"
#include "bbsdata/makewild.h"
#include "bulletin/history_merge.h"
#include "bulletin/output_kinds.h"
#include "bulletin/output_request.h"
#include "console/failure_explanation.h"
#include "driver/check/check_report.h"
#include "driver/configuration/conference_ranges.h"
#include "driver/configuration/configuration_fault.h"
#include "driver/configuration/configuration_phase.h"
#include "driver/configuration/configuration_reader.h"
#include "driver/configuration/drive_words.h"
#include "driver/configuration/file_names.h"
#include "driver/configuration/ignored_lines.h"
#include "driver/passes/link_health.h"
#include "driver/passes/log_passes.h"
#include "driver/run/writing_phase.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/file_probe.h"
#include "platform/dos/file_search.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/host_state.h"
#include "platform/standard_streams.h"
#include "platform/wall_clock.h"
#include "scan/mail_tools.h"
#include "scan/traffic_table.h"
#include "shared/text.h"
#include "shared/version.h"

namespace kestral::driver {

namespace {

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string bothFormsOf(const RunContext& ctx, const std::string& dosName) {
    return bothForms(dosName, platform::hostNameOf(ctx.host.drives, dosName));
}

// What the run would show for a stop: the screen's own texts.
std::string stopInWords(const RunContext& ctx, const RunStop& stop) {
    switch (stop.kind) {
        case StopKind::FatalConfiguration:
            return "the run would end with " + inQuotes(trimBlanks(stop.message));
        case StopKind::FileErrorReport:
            return "the run would end with \"ECode error: " +
                   std::to_string(numberOf(ctx.host.ecode)) + "\"";
        case StopKind::ErrorReport:
            break;
    }
    // Only ErrorReport leaves the switch, and its text is built from the parts that are set:
    // message X, error number 64 and ECode 5 give: the run would end with the error report "X"
    // (error 64) and "ECode error: 5".
    std::string text = "the run would end with the error report";
    if (!stop.message.empty()) text += " " + inQuotes(stop.message);
    if (stop.errorNumber != ErrorNumber::None)
        text += " (error " + std::to_string(numberOf(stop.errorNumber)) + ")";
    if (ctx.host.ecode != platform::ECode::Success)
        text += " and \"ECode error: " + std::to_string(numberOf(ctx.host.ecode)) + "\"";
    return text;
}

// A stop turned into a problem: the file the host blamed, else the file the
// step was about, then what the run would show. ECode is cleared for the
// steps that follow.
void addStop(RunContext& ctx, CheckReport& report, const RunStop& stop, const std::string& stepFile,
             const FileFailure& probed = {}, std::string fix = {}) {
    std::string text;
    // probed comes from an earlier look at the file; it is used only when the host recorded no
    // failure for this stop, and stepFile only when neither knows a cause.
    if (auto failure = console::failureBehindStop(ctx.host, stop)) {
        text = console::failureInWords(*failure) + "; ";
        // A failure already blamed (the working directory, for every step
        // after it) is not listed again.
        for (const Finding& finding : report.findings)
            if (finding.kind == FindingKind::Problem && finding.text.starts_with(text))
                text.clear();
        // An empty text now means that the same failure was listed before, since it held at least
        // "; " until the loop cleared it. Nothing is added, but the host's error state still has
        // to be reset, or the next step would seem to have failed in the same way.
        if (text.empty()) {
            ctx.host.ecode = platform::ECode::Success;
            ctx.host.failure = {};
            return;
        }
    } else if (probed.known())
        text = console::failureInWords(probed) + "; ";
    else if (!stepFile.empty())
        text = stepFile + ": ";
    // stopInWords reads ctx.host.ecode, so it has to run before the reset below; a code left
    // standing would turn up in the words of a later stop.
    text += stopInWords(ctx, stop);
    addFinding(report, FindingKind::Problem, text, std::move(fix));
    ctx.host.ecode = platform::ECode::Success;
    ctx.host.failure = {};
}

// A fault inside the configuration file: the file, the line, the key, what is
// wrong, what the run would show and what to do.
void addFault(CheckReport& report, const std::string& file, const ConfigurationFault& fault,
              StopKind kind) {
    const std::string shown =
        kind == StopKind::FatalConfiguration
            ? "the run would end with " + inQuotes(trimBlanks(fault.message))
            : "the run would end with the error report " + inQuotes(fault.message);
    // A line of 0 means the fault has no place inside the file, so a colon stands where the place
    // would otherwise follow the file name.
    addFinding(report, FindingKind::Problem,
               file + (fault.line == 0 ? ": " : " ") + placeAndWhat(fault) + "; " + shown,
               fault.fix);
}

// Runs one step of the run; a stop becomes a problem. True when it went through.
template <typename Step>
bool attempt(RunContext& ctx, CheckReport& report, const std::string& stepFile, Step step) {
    // Only RunStop is caught; another exception leaves the check. Callers that depend on what the
    // step reads must look at the result, since a stopped step may have filled its targets in part
    // or not at all.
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
    return value ? inQuotes(*value) : std::string("not set");
}

// A drive mapped to a folder that is not there: a warning, made a problem once
// the run is found to need a file on that drive.
struct MissingDrive {
    char letter = 0;
    // An index and not a pointer, because the findings vector may move its elements as it grows.
    // It stays right because findings are appended and neither removed nor reordered.
    std::size_t finding = 0;  // its warning among the report's findings
};

// What the check carries from one step to the next.
struct CheckState {
    std::vector<MissingDrive> missingDrives;
    // Set when requireConfdesc stops; checkHubs then leaves out hub stops that merely follow from
    // the missing file.
    bool confdescMissing = false;
    // Runs parallel to ctx.config.outputs, but is empty when the reading stopped, so its users
    // test the index first.
    std::vector<int> outputLines;       // the configuration line of each output
    std::vector<std::string> badNames;  // the file names already blamed for error 64
};

// The drive a DOS name lies on: its letter, else the current drive.
char driveOfCheckedName(const RunContext& ctx, std::string_view dosName) {
    // "c:\OUT\A.TXT" gives C; a name without a colon in second place, such as "OUT\A.TXT", is
    // taken to lie on the current drive.
    if (dosName.size() >= 2 && dosName[1] == ':') return upperAscii(dosName[0]);
    return platform::currentDrive(ctx.host.drives);
}

// Whether the name lies on a drive whose folder is missing; the drive's
// warning then becomes the problem, and the name's own is not listed.
bool onMissingDrive(const RunContext& ctx, CheckState& state, CheckReport& report,
                    std::string_view dosName) {
    const char letter = driveOfCheckedName(ctx, dosName);
    for (const MissingDrive& drive : state.missingDrives) {
        if (drive.letter != letter) continue;
        // Raising the warning changes the verdict: countOf now counts it as a problem and the
        // check no longer ends in success. Call this only for a name the run needs and cannot use;
        // a second name on the same drive changes nothing more.
        report.findings[drive.finding].kind = FindingKind::Problem;
        return true;
    }
    return false;
}

void checkDrives(RunContext& ctx, CheckReport& report, CheckState& state) {
    // The later steps turn DOS names into host names through ctx.host.drives, so the map has to be
    // filled before them.
    ctx.host.drives = platform::driveMapFromEnvironment();
    const platform::DriveMap& drives = ctx.host.drives;
    addSection(report, "Drive map (KESTRAL_DRIVES " + environmentText("KESTRAL_DRIVES") + ")");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string& folder = drives.hostRoot[static_cast<std::size_t>(letter - 'A')];
        if (folder.empty()) continue;
        addLine(report, driveInWords(drives, letter));
        // A host's own drive without a medium (an empty card reader) is no slip.
        if (drives.origin[static_cast<std::size_t>(letter - 'A')] !=
                platform::DriveOrigin::Variable ||
            platform::isHostFolder(folder))
            continue;
        // The index is taken before addFinding appends. That is right only because this finding is
        // sure to be appended: its text names the letter, so it is no repeat, and it has no like,
        // so it cannot be merely counted.
        state.missingDrives.push_back({letter, report.findings.size()});
        addFinding(report, FindingKind::Warning,
                   "KESTRAL_DRIVES: drive " + std::string(1, letter) + " is mapped to " +
                       platform::shownHostPath(folder) + ", which is no folder",
                   "create the folder, or map drive " + std::string(1, letter) +
                       " to the right folder in KESTRAL_DRIVES");
    }
    if (!drives.badEntry.empty())
        addFinding(report, FindingKind::Problem,
                   "KESTRAL_DRIVES: entry not understood: " + drives.badEntry +
                       "; the run would end with " +
                       inQuotes("KESTRAL_DRIVES entry not understood: " + drives.badEntry),
                   "write each entry as a drive letter, \"=\" and a host folder, \";\" between "
                   "entries");
    const std::string here = platform::hostWorkingDirectory();
    if (auto location = platform::currentLocation(ctx.host.drives)) {
        // The directory is expected without a leading backslash: drive C with BBS\WORK shows as
        // C:\BBS\WORK, followed by the host folder in brackets.
        addLine(report,
                "current directory: " +
                    bothForms(std::string(1, location->drive) + ":\\" + location->directory, here));
    } else {
        addLine(report, "current directory: " + here + ", under no mapped drive");
        // addStop compares the start of the problem texts, so a change to this wording can make
        // later steps list the working directory again.
        addFinding(report, FindingKind::Problem,
                   here +
                       ": the working directory lies under no mapped drive; the run would end "
                       "at once with \"ECode error: 259\"",
                   "start the run in a folder under a drive of KESTRAL_DRIVES, or map one to it");
    }
    addLine(report, "WCHOME: " + environmentText("WCHOME"));
    addLine(report, "PATH: " + environmentText("PATH"));
}

bool checkMakewild(RunContext& ctx, CheckReport& report) {
    addSection(report, "MAKEWILD.DAT");
    const bool read = attempt(ctx, report, "MAKEWILD.DAT", [&] {
        ctx.makewild = bbsdata::readMakewild(ctx.host);
        // checkConfiguration hands this name to readWholeConfiguration and then replaces
        // ctx.config as a whole, so a name that was only set here and not passed on would be lost.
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
    addLine(report, "BBS name: " + inQuotes(info.bbsName));
    // Must come before the log passes in checkHubs; on the early return above no table is made,
    // and the false result makes the caller skip those passes.
    scan::createTrafficTable(ctx.results.traffic, ctx.makewild.maxConference);
    return true;
}

void checkConfdesc(RunContext& ctx, CheckReport& report, CheckState& state) {
    addSection(report, "CONFDESC.DAT");
    const std::string name = ctx.makewild.homeDirectory + "CONFDESC.DAT";
    try {
        // Caught here and not through attempt, because this stop carries its own advice and has to
        // set confdescMissing for checkHubs.
        requireConfdesc(ctx);
    } catch (const RunStop& stop) {
        addStop(ctx, report, stop, bothFormsOf(ctx, name), {},
                "copy CONFDESC.DAT into the BBS home folder, beside MAKEWILD.DAT");
        addLine(report, bothFormsOf(ctx, name) + ": not found");
        state.confdescMissing = true;
        return;
    }
    // Getting past requireConfdesc is not enough: the file may still be unreadable, and the run
    // would notice that only when it looks up a conference name.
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
    // The division counts whole records only: with records of 1000 bytes, a file of 2500 bytes
    // shows 2.
    addLine(report, bothForms(name, probe.hostName) + ", found, " + std::to_string(recordSize) +
                        "-byte records, " + std::to_string(probe.size / recordSize) + " records");
}

// How much of the configuration the check could take in.
enum class ConfigurationRead { NotFound, Partly, Whole };

// What a bad file name holds, and what to do about it.
ConfigurationFault badNameFault(int line, std::string_view key, std::string_view name) {
    ConfigurationFault fault{line, std::string(key), {}, {}, {}};
    // Tested first, because an empty name holds no wildcard either and would fall through to the
    // text about a control byte.
    if (name.empty()) {
        fault.what = "names no file";
        fault.fix = "write a file name after the key";
    } else if (name.find_first_of("*?") != std::string_view::npos) {
        fault.what = "the file name " + inQuotes(name) + " holds a wildcard";
        fault.fix = "write the file name without * or ?";
    } else {
        // No byte is looked for here; the branch relies on badFileNames reporting a name only when
        // it is empty or holds a wildcard or a control byte.
        fault.what = "the file name " + inQuotes(name) + " holds a control byte";
        fault.fix = "remove the control byte from the name";
    }
    return fault;
}

// Each output, log and description file name the run would end on with
// error 64 before it reads any log, one problem each; the names are kept, so
// that the later steps do not blame them again.
void checkFileNames(const RunContext& ctx, CheckReport& report, const std::string& file,
                    CheckState& state) {
    for (const BadFileName& bad : badFileNames(ctx.config)) {
        // Kept exactly as spelled, because checkHubs and checkOutputs compare with plain equality
        // when they decide whether a name was blamed already.
        state.badNames.push_back(bad.name);
        // hubLine is the starting value. When bad.output holds an index, the name came from an
        // output and its line is taken from outputLines instead; an index past the end of that
        // list leaves hubLine in place.
        int line = bad.hubLine;
        if (bad.output && *bad.output < state.outputLines.size())
            line = state.outputLines[*bad.output];
        const ConfigurationFault fault = badNameFault(line, bad.key, bad.name);
        addFinding(report, FindingKind::Problem,
                   file + " " + placeAndWhat(fault) +
                       "; the run would end with the error report (error 64) before it reads "
                       "any log",
                   fault.fix);
    }
}

bool isNamed(const std::vector<std::string>& names, std::string_view name) {
    for (const std::string& named : names)
        if (named == name) return true;
    return false;
}

ConfigurationRead checkConfiguration(RunContext& ctx, CheckReport& report, CheckState& state) {
    addSection(report, "Configuration file");
    // Used for the wording only, as locateConfiguration works from ctx itself. A blank command
    // tail shows as KESTRAL.CFG, and " my.cfg " as MY.CFG.
    const std::string asked = trimBlanks(ctx.commandTail).empty()
                                  ? std::string("KESTRAL.CFG")
                                  : upperAscii(trimBlanks(ctx.commandTail));
    try {
        locateConfiguration(ctx);
    } catch (const RunStop& stop) {
        // Where it was looked for, in host terms too.
        std::string where = asked;
        // A bare name gets the places where it was sought, for example KESTRAL.CFG (not in the
        // current directory C:\BBS (/srv/bbs), no PATH). A name with a path is only shown in both
        // forms.
        if (asked.find_first_of("\\/") == std::string::npos) {
            if (auto location = platform::currentLocation(ctx.host.drives))
                where += " (not in the current directory " +
                         bothForms(std::string(1, location->drive) + ":\\" + location->directory,
                                   platform::hostWorkingDirectory()) +
                         (platform::environmentValue("PATH") ? " nor along PATH)" : ", no PATH)");
        } else {
            where = bothFormsOf(ctx, asked);
        }
        addStop(ctx, report, stop, where, {},
                "put the file in the current directory or a folder on PATH, or name it as it "
                "is on the command line");
        addLine(report, asked + ": not found");
        return ConfigurationRead::NotFound;
    }
    const std::string file = bothFormsOf(ctx, ctx.configFileName);
    addLine(report, file + ", found " + foundThroughText(ctx.configFoundThrough));

    ConfigurationReading reading;
    // If the reading stops, ctx.config does not receive the file's hubs and outputs; Partly then
    // keeps checkHubs from drawing conclusions from the empty hub list.
    if (!attempt(ctx, report, file, [&] {
            reading =
                readWholeConfiguration(ctx.host.drives, ctx.configFileName, ctx.config.bbsName);
        }))
        return ConfigurationRead::Partly;
    ctx.config = std::move(reading.config);
    state.outputLines = reading.outputLines;
    // A file the run cannot open is only ever "bad format": one line says so.
    const bool opened = !reading.fault || reading.fault->line != 0;
    if (reading.fault) addFault(report, file, *reading.fault, StopKind::FatalConfiguration);
    if (reading.highlightFault)
        addFault(report, file, *reading.highlightFault, StopKind::ErrorReport);
    // Asked only when no fault broke off the reading; otherwise a count of 0 could just mean that
    // the settings come after the fault.
    if (!reading.fault && reading.settingLines == 0)
        addFinding(report, FindingKind::Problem,
                   file + ": no line of it is a setting; the run would write nothing",
                   "name the configuration file, not another of the BBS's files");
    for (const PartRead& part : reading.partReads)
        addFinding(report, FindingKind::Warning,
                   file + " line " + std::to_string(part.line) + ", " + part.key + ": " +
                       inQuotes(part.item) + " is read as " + part.read + ", " +
                       inQuotes(part.passedOver) + " passed over",
                   "separate the items with commas, a range with \"-\"", "part read");
    // With 25 such items counted and 20 held and listed, 5 are added to the last one, so the
    // closing line still counts 25. partReadCount must not be smaller than the list, as the
    // subtraction is unsigned.
    addUnlisted(report, FindingKind::Warning, "part read",
                reading.partReadCount - reading.partReads.size());

    const Configuration& config = ctx.config;
    // A fault about HIGHLIGHT alone leaves the reading whole; only reading.fault makes it partial.
    const bool whole = !reading.fault;
    addLine(report, "BBS name: " + inQuotes(config.bbsName));
    addLine(report, "HIGHLIGHT: " + (config.highlightGiven ? conferenceRanges(config.highlight)
                                                           : "none given"));
    addLine(report, "EXCLUDE: " + conferenceRanges(config.exclude));
    addLine(report, std::to_string(config.outputs.size()) + " outputs, " +
                        std::to_string(config.hubs.size()) + " hubs" +
                        (whole ? "" : ", as far as the file could be read"));
    IgnoredLines ignored;
    try {
        // A second pass over the same file, made only when the first could open it; otherwise
        // ignored stays empty and the steps below add nothing.
        if (opened) ignored = linesLikeMistypedKeys(ctx.host.drives, ctx.configFileName);
    } catch (const RunStop& stop) {
        // A file that fails a second reading failed the first: one line says so.
        if (!reading.fault) addStop(ctx, report, stop, file);
    }
    for (const IgnoredLine& line : ignored.first) {
        addLine(report, "line " + std::to_string(line.number) + " ignored: " + inQuotes(line.text) +
                            " (" + line.why + ")");
        addFinding(report, FindingKind::Warning,
                   file + " line " + std::to_string(line.number) + ": " + inQuotes(line.text) +
                       " is ignored by the run: " + line.why,
                   line.fix, "ignored line");
    }
    // Has to follow the loop, because addUnlisted adds its number to a finding already listed:
    // with 23 lines counted and 20 held, 3 go to the last of the 20, under the same like "ignored
    // line".
    if (ignored.count > ignored.first.size()) {
        const std::size_t more = ignored.count - ignored.first.size();
        addLine(report, "... and " + std::to_string(more) + " more ignored lines");
        addUnlisted(report, FindingKind::Warning, "ignored line", more);
    }
    if (whole) {
        // Left out after a fault, because the run would have ended there and the hub list may lack
        // entries.
        if (auto fault = hubFault(config.hubs))
            addFault(report, file, *fault, StopKind::FatalConfiguration);
    }
    // Has to come before checkHubs and checkOutputs, which consult the bad names it collects. It
    // also runs on a partial reading, for the names that were taken in.
    checkFileNames(ctx, report, file, state);
    return whole ? ConfigurationRead::Whole : ConfigurationRead::Partly;
}

std::string dateText(std::int32_t yymmdd) {
    return scan::columnDateSecondForm(scan::columnDateFirstForm(yymmdd));
}

// What to do about a link that needs a look.
std::string linkHealthFix(LinkState state) {
    switch (state) {
        case LinkState::NoBlock:
            return "set HUBID= to the name the log gives the hub (man kestral, MAIL TOOLS)";
        case LinkState::NoTransfer:
            return "check that the mail tool runs and writes this log";
        case LinkState::Stale:
            return "check the link to the hub, or set STALEDAYS= higher";
        // checkHubs makes no finding from these two here: a healthy link needs none, and a missing
        // log is warned of from its probe.
        case LinkState::LogMissing:
        case LinkState::Healthy:
            break;
    }
    return {};
}

// The logs are scanned only when MAKEWILD.DAT was read: the traffic table
// and the wcUUCP names need its limits and home directory.
enum class LogPasses { Run, Skip };

void checkHubs(RunContext& ctx, CheckReport& report, ConfigurationRead read, LogPasses passes,
               const CheckState& state) {
    const auto& hubs = ctx.config.hubs;
    std::vector<platform::InputProbe> logs;
    for (const HubEntry& hub : hubs)
        logs.push_back(platform::probeInput(ctx.host.drives, hub.logFileName));

    // logs and records run parallel to hubs. When the passes are skipped, the records keep their
    // initial values and health stays empty, which is why health is read only behind an index
    // test.
    std::vector<HubPassRecord> records(hubs.size());
    std::vector<HubHealth> health;
    if (passes == LogPasses::Run) {
        runLogPasses(ctx, records);
        health = assessLinks(ctx);
    }
    // What a run would warn of on standard error (a count held at its limit).
    for (const std::string& warning : ctx.console.heldWarnings) {
        std::string_view text = warning;
        // Drops the 9 characters of "kestral: ", since printFindings puts "warning: " in front of
        // the text.
        if (text.starts_with("kestral: ")) text.remove_prefix(9);
        addFinding(report, FindingKind::Warning, std::string(text));
    }
    // They are findings now; left in place, a later writeHeldWarnings would print them a second
    // time.
    ctx.console.heldWarnings.clear();

    addSection(report, "Hubs (" + std::to_string(hubs.size()) + ")");
    if (passes == LogPasses::Skip)
        addLine(report, "logs not scanned: MAKEWILD.DAT could not be read");
    // Stays false only if not one log was found. A log that is refused or not a regular file still
    // counts when its pass found it, so that the problem after the loop is kept for runs with no
    // log at all.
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

        if (hub.networkName.starts_with('@') &&
            !isNamed(state.badNames, hub.networkName.substr(1))) {
            // "@NET.TXT" names the file NET.TXT. A name already blamed by checkFileNames takes the
            // else branch and is only shown as written.
            const std::string name = hub.networkName.substr(1);
            platform::InputProbe description = platform::probeInput(ctx.host.drives, name);
            // The bulletins look the file up as a search does: what no search
            // finds (a link that leads nowhere, a link loop) is only not found.
            if (platform::countFiles(ctx.host.drives, name) == 0)
                description.state = platform::InputState::Missing;
            const std::string both = bothForms(name, description.hostName);
            // A missing description only costs a text in the bulletins and is a warning; one that
            // is there but cannot be read would end the run and is a problem.
            switch (description.state) {
                case platform::InputState::Present:
                    addLine(report, "   network: description file " + both + ", found");
                    break;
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
            addLine(report, "   network: " + inQuotes(hub.networkName));
        }

        const std::string both = bothForms(hub.logFileName, log.hostName);
        if (log.state == platform::InputState::Present) {
            anyFound = true;
            addLine(report, "   log: " + both + ", " + std::to_string(log.size) + " bytes");
        } else if (log.state == platform::InputState::Missing) {
            addLine(report, "   log: " + both + ", missing");
        } else {
            anyFound = anyFound || record.logFound;
            addLine(report,
                    "   log: " + both +
                        (log.state == platform::InputState::Refused ? ", refused"
                                                                    : ", not a regular file"));
        }
        // One cause for each log, in this order: a bad name, the stop its pass ran into, then what
        // the probe saw. A log that is present and was read without a stop matches no branch.
        if (isNamed(state.badNames, hub.logFileName)) {
            // Its name is the problem already listed; the run reads no log.
        } else if (record.stop) {
            // Without CONFDESC.DAT the run ends before any log is read: a stop
            // that names no file of its own follows from that.
            if (!state.confdescMissing || console::failureBehindStop(ctx.host, *record.stop))
                addStop(ctx, report, *record.stop, both, log.failure);
            // Repeated here because addStop, which resets the host's error state itself, may have
            // been left out by the test above; the next hub must not inherit this error.
            ctx.host.ecode = platform::ECode::Success;
            ctx.host.failure = {};
        } else if (log.state == platform::InputState::Missing) {
            addFinding(report, FindingKind::Warning,
                       both + ": log of hub " + number + " not found; the run skips the hub");
        } else if (log.state != platform::InputState::Present) {
            addFinding(report, FindingKind::Warning,
                       console::failureInWords(log.failure) + "; the run skips hub " + number);
        }
        // The run's link-health line, under the hub and among the warnings; a
        // missing log has its warning above already.
        if (i < health.size() && health[i].state != LinkState::Healthy && !record.stop) {
            addLine(report, "   warning: " + health[i].warning);
            if (health[i].state != LinkState::LogMissing)
                addFinding(report, FindingKind::Warning, health[i].warning,
                           linkHealthFix(health[i].state));
        }
        if (log.state != platform::InputState::Present) continue;
        addLine(report, "   last transfer: " + lastTransferText(hub.lastTransfer));
        std::string dates;
        for (std::int32_t date : record.latestDates) {
            if (date == 0) continue;
            bool column = false;
            // A date is shown only if it is also among the latest dates of all logs: with 240105
            // and 240103 in this record and only 240105 in ctx.results.latestDates, 240105 alone
            // is shown. A 0 is an unfilled place.
            for (std::int32_t latest : ctx.results.latestDates) column = column || latest == date;
            if (!column) continue;
            if (!dates.empty()) dates += ", ";
            dates += dateText(date);
        }
        addLine(report, "   column dates from this log: " + (dates.empty() ? "none" : dates));
    }
    // A single missing log is a warning; when none is found, one problem is added that sets the
    // first name beside the mapped drives, where a wrong mapping shows. The front elements exist
    // because hubs is not empty.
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
        // Needs a whole reading: after a partial one, an empty hub list may only mean that the
        // LOGFILE= lines were not reached.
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

// The history as the merge would read it: its records and dates, and the
// lines it would keep as they are.
void checkHistory(RunContext& ctx, CheckReport& report, const std::string& name,
                  const std::string& both) {
    bulletin::HistoryFindings findings;
    const bool read = attempt(ctx, report, both, [&] {
        // The merge gets an empty third argument and a callback that drops whatever it is handed,
        // so the file is read by the merge's own rules and only the findings are kept.
        findings = bulletin::mergeHistory(ctx.host.drives, name, {},
                                          [](std::string_view, const HistoryRecord*) {});
    });
    if (!read) return;
    if (!findings.found) {
        addLine(report, "   " + both + ": not there yet; the run starts it");
        return;
    }
    std::string line = "   " + both + ": found, " + std::to_string(findings.records) + " records";
    if (findings.records > 0)
        line += ", " + isoDate(findings.firstDate) + " to " + isoDate(findings.lastDate);
    addLine(report, line);
    if (findings.damaged.count > 0)
        addFinding(report, FindingKind::Warning,
                   bulletin::damagedLinesWarning(both, findings.damaged),
                   "mend those lines or remove them by hand");
}

// What to do about an output the run could not write.
std::string outputFix(const RunContext& ctx, const platform::OutputProbe& probe,
                      std::string_view dosName) {
    switch (probe.state) {
        case platform::OutputState::Writable:
            break;
        case platform::OutputState::BadName: {
            const char letter = driveOfCheckedName(ctx, dosName);
            // A name can be bad merely because its drive is not mapped, and then the drive needs
            // the advice. The letter test also guards the index: a first character such as 1 would
            // land outside hostRoot.
            if (letter >= 'A' && letter <= 'Z' &&
                ctx.host.drives.hostRoot[static_cast<std::size_t>(letter - 'A')].empty()) {
                // When the letters are the host's own, a missing one may just not be connected, so
                // connecting it is offered before mapping.
                if (ctx.host.drives.letters == platform::DriveLetters::HostsOwn)
                    return "connect drive " + std::string(1, letter) +
                           ": before the run, or give it a folder in KESTRAL_DRIVES";
                return "map drive " + std::string(1, letter) + " in KESTRAL_DRIVES";
            }
            return "write a DOS file name after the key";
        }
        case platform::OutputState::NoFolder:
            return "create the folder";
        case platform::OutputState::NotWritable:
            if (probe.hostFolder.empty())
                return "give the account access to the folders on the way";
            return "give the account write access to " + probe.hostFolder;
        case platform::OutputState::NotOurs:
            return "run as the account that owns the file, or have its owner remove it";
        case platform::OutputState::NotAFile:
            return "move away what stands at that name: the run replaces only a regular file";
        case platform::OutputState::ReadOnly:
            return "clear the file's read-only mark if the run is to replace it, or leave its "
                   "output line out";
    }
    return {};
}

// The RIP header is read as the run reads it, when an output asks for one.
void checkRipTemplate(RunContext& ctx, CheckReport& report, std::size_t firstRipOutput) {
    if (platform::countFiles(ctx.host.drives, kRipTemplateName) == 0) return;
    const platform::InputProbe probe = platform::probeInput(ctx.host.drives, kRipTemplateName);
    if (probe.state == platform::InputState::Present) return;
    // The run would end at the first output that uses the template, so only that one is named,
    // counted from 1.
    addFinding(report, FindingKind::Problem,
               console::failureInWords(probe.failure) + "; the run would end writing output " +
                   std::to_string(firstRipOutput + 1),
               "make KESTRAL.RIP a readable file, or remove it");
}

// The outputs that would be written, by the file system that holds them.
struct OutputRoom {
    std::string folder;  // the DOS folder of the first output there, and its host form
    std::string hostFolder;
    std::size_t output = 0;  // the first output written there, counting from 0
    // Outputs are put together by this number: equal devices share one OutputRoom, even when their
    // folders differ.
    std::uint64_t device = 0;
    std::uint64_t bytesFree = 0;
    // Without a value there is no count of free file entries, and checkRoom goes by the bytes
    // alone.
    std::optional<std::uint64_t> filesFree;
    std::uint64_t oldBytes = 0;  // the sizes of the bulletins it would replace
};

void checkRoom(CheckReport& report, const std::vector<OutputRoom>& rooms) {
    for (const OutputRoom& room : rooms) {
        const std::string output = std::to_string(room.output + 1);
        const std::string fix = "make room on the file system that holds " + room.hostFolder;
        if (room.bytesFree == 0 || (room.filesFree && *room.filesFree == 0)) {
            addFinding(report, FindingKind::Problem,
                       room.folder + ": its file system has no room for a new file (" +
                           (room.bytesFree == 0 ? std::string("no byte free")
                                                : std::string("no file entry free")) +
                           "); the run would end writing output " + output,
                       fix);
        } else if (room.bytesFree < room.oldBytes) {
            // The sizes of the old bulletins stand in for those of the new ones: 5000 bytes free
            // against 8000 to be replaced gives a warning. It is an estimate, hence no problem.
            // Outputs that replace nothing add 0, so a group of new files never gets here.
            addFinding(report, FindingKind::Warning,
                       room.folder + ": its file system has " + std::to_string(room.bytesFree) +
                           " bytes free, less than the " + std::to_string(room.oldBytes) +
                           " bytes of the bulletins it holds; the run may end writing output " +
                           output,
                       fix);
        }
    }
}

void checkOutputs(RunContext& ctx, CheckReport& report, CheckState& state) {
    const std::vector<std::string>& lines = ctx.config.outputs;
    addSection(report, "Outputs (" + std::to_string(lines.size()) + ")");
    // The list is tested as a whole and the result is not used: a stop adds one problem, and each
    // output is still checked below.
    attempt(ctx, report, bothFormsOf(ctx, ctx.configFileName),
            [&] { refuseOutputsOverInputs(ctx, lines); });
    const bool ripTemplate = platform::countFiles(ctx.host.drives, kRipTemplateName) > 0;
    std::optional<std::size_t> firstRipOutput;
    std::vector<OutputRoom> rooms;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string number = std::to_string(i + 1);
        const bulletin::OutputKind* kind = bulletin::outputKindOf(line);
        // Lines of no known kind are passed over without a word, but i still counts them, so the
        // numbers shown keep the place in the configuration's list and may have gaps.
        if (kind == nullptr) continue;
        const auto request = bulletin::outputRequestOf(line);
        if (!request) {
            addLine(report, number + ": " + std::string(kind->name) + ", " + inQuotes(line) +
                                " too short: the run skips it");
            addFinding(report, FindingKind::Warning,
                       bothFormsOf(ctx, ctx.configFileName) +
                           (i < state.outputLines.size()
                                ? " line " + std::to_string(state.outputLines[i]) + ", " +
                                      std::string(kind->key)
                                : std::string()) +
                           ": output line " + inQuotes(line) + " names no file; the run skips it",
                       "write the bulletin's file name after the key");
            continue;
        }
        std::string head = number + ": " + std::string(kind->name);
        // A data file has none of a bulletin's codes: its options do nothing.
        if (kind->form == bulletin::OutputForm::Bulletin) {
            head += request->mode == bulletin::ColourMode::Colour ? ", colour" : ", plain";
            if (request->fileName.find(".RIP") != std::string::npos) {
                head +=
                    ripTemplate ? ", RIP header from KESTRAL.RIP" : ", RIP (no KESTRAL.RIP here)";
                // Only the first is kept, for checkRipTemplate after the loop.
                if (!firstRipOutput) firstRipOutput = i;
            }
            if (request->cls) head += ", CLS";
            if (request->pause) head += ", PAUSE";
            if (request->enter) head += ", ENTER";
        }
        addLine(report, head);
        if (isNamed(state.badNames, request->fileName)) {
            addLine(report, "   " + request->fileName + ": not a file name the run can write");
            continue;
        }

        const platform::OutputProbe probe =
            platform::probeOutput(ctx.host.drives, request->fileName);
        const std::string both = bothForms(request->fileName, probe.hostName);
        // The history is read as well as written, so its contents are checked on top of the
        // folder. This happens before the probe's state is looked at, even for a file that turns
        // out not to be writable.
        if (kind->key == bulletin::kHistoryKey) checkHistory(ctx, report, request->fileName, both);
        switch (probe.state) {
            case platform::OutputState::Writable: {
                addLine(report, "   " + both + ": folder writable, " +
                                    (probe.replaces ? "would replace a file of " +
                                                          std::to_string(probe.size) + " bytes"
                                                    : std::string("would create it")));
                const auto room = platform::roomOf(probe.hostFolder);
                if (!room) continue;
                // same points into rooms and is used only within this turn of the loop, because
                // push_back may move the elements; after a push it is taken anew from back().
                OutputRoom* same = nullptr;
                for (OutputRoom& known : rooms)
                    if (known.device == room->device) same = &known;
                if (same == nullptr) {
                    // "C:\\OUT" of "C:\\OUT\\BULL5.TXT", in both forms.
                    const std::string& name = request->fileName;
                    // C:\OUT\BULL5.TXT has its last separator at index 6 and gives C:\OUT.
                    // C:\BULL5.TXT has it at 2, right after the colon, so one more character is
                    // kept and gives C:\. A name without a separator leaves dosFolder empty, and
                    // the host folder stands in for it below.
                    const std::size_t cut = name.find_last_of("\\/:");
                    // The root keeps its "\\" ("C:\\"); any other folder drops it.
                    const bool root = cut != std::string::npos && cut > 0 && name[cut - 1] == ':';
                    const std::string dosFolder = cut == std::string::npos
                                                      ? std::string()
                                                      : name.substr(0, root ? cut + 1 : cut);
                    rooms.push_back(
                        {bothForms(dosFolder.empty() ? probe.hostFolder : dosFolder,
                                   dosFolder.empty() ? std::string() : probe.hostFolder),
                         probe.hostFolder, i, room->device, room->bytes, room->files, 0});
                    same = &rooms.back();
                }
                // Added for each replaced file, including that of the output that opened the
                // entry, whose oldBytes starts at 0.
                if (probe.replaces) same->oldBytes += static_cast<std::uint64_t>(probe.size);
                // Goes on to the next output; the other cases break out of the switch and reach
                // the problem below.
                continue;
            }
            case platform::OutputState::BadName:
                addLine(report, "   " + both + ": not a file name the run can write");
                break;
            case platform::OutputState::NoFolder:
                addLine(report, "   " + both + ": folder missing");
                break;
            case platform::OutputState::NotWritable:
                addLine(report, "   " + both + ": folder not writable");
                break;
            case platform::OutputState::NotOurs:
                addLine(report,
                        "   " + both + ": another account's file, this one may not replace it");
                break;
            case platform::OutputState::NotAFile:
                addLine(report, "   " + both + ": not a regular file, the run replaces none");
                break;
            case platform::OutputState::ReadOnly:
                addLine(report, "   " + both + ": marked read-only, the run keeps it");
                break;
        }
        // On a drive whose folder is missing, the drive is the one cause.
        if (probe.state != platform::OutputState::Writable &&
            onMissingDrive(ctx, state, report, request->fileName))
            continue;
        addFinding(
            report, FindingKind::Problem,
            console::failureInWords(probe.failure) + "; the run would end writing output " + number,
            outputFix(ctx, probe, request->fileName));
    }
    if (firstRipOutput) checkRipTemplate(ctx, report, *firstRipOutput);
    // Needs the finished sums of oldBytes, so it runs after the last output.
    checkRoom(report, rooms);
}

}  // namespace

ExitStatus runConfigurationCheck(RunContext& ctx) {
    // Nothing of the run's own screen: the report is the only output.
    ctx.console.mode = console::DisplayMode::Silent;
    ctx.console.videoSource = console::VideoSource::Fixed;
    ctx.runTime = platform::wallClockNow();

    CheckReport report;
    CheckState state;
    // Put in directly while the list is empty; each addSection that follows then sets an empty
    // line before its title.
    report.lines.push_back("kestral " + std::string(kVersionText) + " configuration test");
    // The run's own steps (runKestral), in the order the report tells them,
    // which is not quite the run's: the report gives CONFDESC.DAT beside
    // MAKEWILD.DAT, the BBS's own files, before the configuration file, while
    // the run finds the configuration file first and only then requires
    // CONFDESC.DAT (a run missing both stops on the configuration file). The
    // test also goes on past a step that would stop the run, so the two walk
    // their steps each in its own code.
    checkDrives(ctx, report, state);
    // A failed read rules out CONFDESC.DAT, which is looked for in the home directory MAKEWILD.DAT
    // gives, and the log passes; the configuration file and the outputs are still checked.
    const bool makewildRead = checkMakewild(ctx, report);
    if (makewildRead) checkConfdesc(ctx, report, state);
    const ConfigurationRead read = checkConfiguration(ctx, report, state);
    if (read != ConfigurationRead::NotFound) {
        checkHubs(ctx, report, read, makewildRead ? LogPasses::Run : LogPasses::Skip, state);
        checkOutputs(ctx, report, state);
    }
    // CONFDESC.DAT may have been left open by a lookup.
    attempt(ctx, report, ctx.confdescFileName,
            [&] { bbsdata::closeConferenceFile(ctx.confdesc, ctx.host); });

    // The verdict on standard error too, unless both show on one terminal.
    const bool oneScreen = platform::isTerminal(platform::StandardStream::Output) &&
                           platform::isTerminal(platform::StandardStream::Error);
    // Printed only now, because the closing step above can still add a problem.
    printReport(report, stdout, oneScreen ? nullptr : stderr);
    // Warnings alone leave the result at success; problems that were only counted make it fail as
    // well.
    return countOf(report, FindingKind::Problem) == 0 ? ExitStatus::Success
                                                      : ExitStatus::CheckFoundProblems;
}

}  // namespace kestral::driver
