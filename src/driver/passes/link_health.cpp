/*
 * Judges each configured hub's mail link from its log and the date of its last transfer, and words
 * a warning for a link that looks wrong. assessLinks builds one result per hub, in the order of
 * the configuration; addLinkWarnings then turns the unhealthy ones into run warnings, pairing
 * results and hubs by index. The judgement rests on what the context already holds: last
 * transfers, missing logs, the run time and the stale limit. A log is opened again only when a hub
 * without a transfer uses a tool that requires a hub id.
 */
#include "driver/passes/link_health.h"

#include <chrono>

#include "driver/check/check_report.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/file_probe.h"
#include "platform/dos/text_file.h"
#include "platform/text/line_reader.h"
#include "scan/hub_names.h"
#include "scan/hub_scan.h"
#include "scan/mail_tools.h"
#include "shared/dates.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// The calendar date of a last-transfer text, when it begins with a real date.
std::optional<year_month_day> transferDate(const std::string& lastTransfer) {
    const std::optional<std::int32_t> value = leadingYymmdd(lastTransfer);
    if (!value) return std::nullopt;
    // The number is split by place: 950307 gives 95, then 3, then 7, and fullYear turns the 95
    // into a four-digit year.
    const year_month_day date{year{fullYear(*value / 10000)},
                              month{static_cast<unsigned>(*value / 100 % 100)},
                              day{static_cast<unsigned>(*value % 100)}};
    // Six digits need not be a date: 950230 splits cleanly but names no day of the calendar.
    if (!date.ok()) return std::nullopt;
    return date;
}

// Counts whole calendar days, ignoring the time of day. The result is negative when the transfer
// is dated after today, and empty when either date is not a real one.
std::optional<int> daysBetween(const std::string& lastTransfer, const platform::WallClock& now) {
    const auto date = transferDate(lastTransfer);
    const year_month_day today{year{now.year}, month{static_cast<unsigned>(now.month)},
                               day{static_cast<unsigned>(now.day)}};
    if (!date || !today.ok()) return std::nullopt;
    return static_cast<int>((sys_days{today} - sys_days{*date}).count());
}

// "hub 3 (PCNet PC help echoes, Platinum Xpress)".
std::string hubInWords(std::size_t index, const HubEntry& hub) {
    const std::string_view tool = scan::toolNameOf(hub);
    return "hub " + std::to_string(index + 1) + " (" + hub.networkName + ", " +
           std::string(tool.empty() ? "no LOGTYPE=" : tool) + ")";
}

// Why a log was not found, when its drive letter is the reason.
std::string unmappedDriveWords(const RunContext& ctx, const HubEntry& hub) {
    // Any other fault gives an empty text, and healthOf then says only that the log was not found.
    if (platform::resolveExisting(ctx.host.drives, hub.logFileName).fault !=
        platform::PathFault::BadDrive)
        return {};
    const std::string& name = hub.logFileName;
    const char letter = name.size() >= 2 && name[1] == ':'
                            ? upperAscii(name[0])
                            : platform::currentDrive(ctx.host.drives);
    return std::string(": drive ") + letter + ": is not mapped" +
           (platform::drivesOf(ctx.host.drives).fromVariable ? " in KESTRAL_DRIVES"
                                                             : ": KESTRAL_DRIVES is not set");
}

// The hub's log read once more for the hubs it names; nullopt when it cannot
// be read now (the passes read it: the hub then goes as one with no transfer).
std::optional<scan::HubNamesSeen> namesInLog(const RunContext& ctx, const scan::MailTool& tool,
                                             const HubEntry& hub) {
    platform::LineReader log;
    std::optional<scan::HubNamesSeen> seen;
    try {
        platform::openText(ctx.host.drives, hub.logFileName, log);
        seen = scan::hubNamesInLog(tool, hub, log);
        // A read error can leave a partial list, from which a hub id further down would seem
        // absent, so the whole result is dropped.
        if (log.readErrno != 0) seen.reset();
    } catch (const RunStop&) {
        seen.reset();
    }
    platform::closeLines(log);
    return seen;
}

std::string namesInWords(const scan::HubNamesSeen& seen) {
    if (seen.names.empty()) return "it names no hub";
    std::string words = seen.names.size() == 1 ? "the hub it names is " : "the hubs it names are ";
    for (std::size_t i = 0; i < seen.names.size(); ++i) {
        if (i > 0) words += ", ";
        words += seen.names[i];
    }
    if (seen.moreNames) words += " and more";
    return words;
}

// The checks run from the most basic cause to the least, and the first that applies decides the
// state, so a hub gets at most one warning.
HubHealth healthOf(const RunContext& ctx, std::size_t index) {
    const HubEntry& hub = ctx.config.hubs[index];
    HubHealth health;
    health.logHostName = platform::hostNameOf(ctx.host.drives, hub.logFileName);
    health.daysSince = daysBetween(hub.lastTransfer, ctx.runTime);
    const std::string who = hubInWords(index, hub);

    // A hub beyond the end of missingLogs counts as found, so a short or empty list is never read
    // out of range.
    health.logFound = index >= ctx.missingLogs.size() || ctx.missingLogs[index] == 0;
    // STALEDAYS=0: no link is looked at.
    const std::int32_t staleDays = ctx.config.staleDays;
    if (staleDays == 0) return health;
    if (!health.logFound) {
        health.state = LinkState::LogMissing;
        const std::string drive = unmappedDriveWords(ctx, hub);
        health.warning = who + ": log " + bothForms(hub.logFileName, health.logHostName) +
                         " not found" + (drive.empty() ? "" : drive) +
                         "; none of its traffic is counted";
        return health;
    }
    if (hub.lastTransfer.empty()) {
        const scan::MailTool* tool = scan::mailTool(hub.logType);
        if (tool && tool->hubId == scan::HubIdUse::Required && scan::hubLogIsRead(hub)) {
            const auto seen = namesInLog(ctx, *tool, hub);
            // The claim that the hub has no block needs a log that could be read and had something
            // in it; otherwise the plainer warning below is given.
            if (seen && seen->anyLine && !seen->hubIdFound) {
                health.state = LinkState::NoBlock;
                // The configuration reader stores the id with a blank on either side, which the
                // message must not show.
                health.warning = who + ": no block of hub " + std::string(trimBlanks(hub.hubId)) +
                                 " in " + hub.logFileName + "; " + namesInWords(*seen);
                return health;
            }
        }
        health.state = LinkState::NoTransfer;
        health.warning = who + ": no transfer found in its log";
        return health;
    }
    // The limit itself is still accepted: with staleDays 14, a gap of 14 days passes and 15 is
    // stale. A last transfer that has no readable date gives no day count and so no warning.
    if (health.daysSince && *health.daysSince > staleDays) {
        health.state = LinkState::Stale;
        health.warning = who + ": no transfer since " + lastTransferText(hub.lastTransfer) + ", " +
                         std::to_string(*health.daysSince) + " days";
    }
    return health;
}

}  // namespace

std::vector<HubHealth> assessLinks(const RunContext& ctx) {
    std::vector<HubHealth> health;
    health.reserve(ctx.config.hubs.size());
    for (std::size_t index = 0; index < ctx.config.hubs.size(); ++index)
        health.push_back(healthOf(ctx, index));
    return health;
}

// The health list must come from the same configuration, in the same order, since its index also
// picks the log name.
void addLinkWarnings(const RunContext& ctx, const std::vector<HubHealth>& health,
                     std::vector<RunWarning>& warnings) {
    for (std::size_t index = 0; index < health.size(); ++index)
        if (health[index].state != LinkState::Healthy)
            warnings.push_back(RunWarning{WarningKind::LinkHealth,
                                          ctx.config.hubs[index].logFileName,
                                          health[index].warning});
}

std::string lastTransferText(const std::string& text) {
    // The slices below need 11 characters, six of date and five of time; a shorter text is shown
    // as it stands.
    if (text.size() < 11) return text.empty() ? "none" : text;
    // For example, 95030714:25 becomes 03-07-95 14:25.
    return text.substr(2, 2) + "-" + text.substr(4, 2) + "-" + text.substr(0, 2) + " " +
           text.substr(6, 5);
}

}  // namespace kestral::driver
