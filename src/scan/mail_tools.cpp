/*
 * Holds one constant table with a row per mail tool and answers lookups in it by log type or by
 * configured name. The scans get their reader functions through the row a lookup returns, so a
 * tool's behaviour is chosen by data here and not by branches in the callers. Other functions turn
 * a hub's row into a display name or into the marks for its log index, and gather the first-log
 * flags across the rows. The table is never changed at run time, so rows can be shared freely and
 * pointers to them stay valid for the whole run.
 */
#include "scan/mail_tools.h"

#include <array>

#include "scan/tools/tool_readers.h"
#include "shared/text.h"

namespace kestral::scan {

namespace {

// TNET is recognised by its first 4 characters, every other tool by its first 5.
constexpr std::array kMailTools{
    MailTool{.name = "TNET",
             .type = LogType::Tnet,
             .configurationName = "TNET",
             .file = "tnet",
             .hubId = HubIdUse::Required,
             .transferDates = scanTnetTransferDates,
             .traffic = scanTnetTraffic,
             .hubNameMark = "Hub name:",
             .hubNameIs = tnetHubNameIs,
             .keptTexts = {&ScanState::tnetDate, &ScanState::tnetTime},
             .runStart = "TNET started",
             .runStartPlace = platform::MarkPlace::LineStart,
             .betweenRuns = BetweenRuns::FollowsHubNames},
    MailTool{.name = "WILDMail",
             .type = LogType::Wildmail,
             .configurationName = "WILDM",
             .file = "wildmail",
             .hubId = HubIdUse::Required,
             .transferDates = scanWildmailTransferDates,
             .traffic = scanWildmailTraffic,
             .firstLog = &FirstLogFlags::wildmail,
             .hubNameMark = "@  From:",
             .takeCarriedState = takeWildmailState,
             .assumeCarriedState = assumeWildmailState,
             .carriedStateHolds = wildmailStateHolds,
             .runStart = " Start Time",
             .runStartPlace = platform::MarkPlace::LineStart},
    MailTool{.name = "Platinum Xpress",
             .type = LogType::Platinum,
             .configurationName = "PLATI",
             .file = "platinum",
             .hubId = HubIdUse::NotUsed,
             .transferDates = scanPlatinumTransferDates,
             .traffic = scanPlatinumTraffic,
             .firstLog = &FirstLogFlags::platinum,
             .takeCarriedState = takePlatinumState,
             .assumeCarriedState = assumePlatinumState,
             .carriedStateHolds = platinumStateHolds,
             .runStart = "------",
             .runStartPlace = platform::MarkPlace::LineStart},
    MailTool{.name = "ViaMail",
             .type = LogType::Viamail,
             .configurationName = "VIAMA",
             .file = "viamail",
             .hubId = HubIdUse::Required,
             .transferDates = scanViamailTransferDates,
             .traffic = scanViamailTraffic,
             .firstLog = &FirstLogFlags::viamail,
             .hubNameMark = "  From: ",
             .runStart = "------",
             .runStartPlace = platform::MarkPlace::LineStart,
             .runDates = platform::DateForms::NumericAndNamedMonth},
    MailTool{.name = "GOMail",
             .type = LogType::Gomail,
             .configurationName = "GOMAI",
             .file = "gomail",
             .hubId = HubIdUse::Required,
             .transferDates = scanGomailTransferDates,
             .traffic = scanGomailTraffic,
             .firstLog = &FirstLogFlags::gomail,
             .hubNameMark = "From -",
             .takeCarriedState = takeGomailState,
             .assumeCarriedState = assumeGomailState,
             .carriedStateHolds = gomailStateHolds,
             .runStart = "Started",
             .runStartPlace = platform::MarkPlace::LineStart},
    MailTool{.name = "wcUUCP",
             .type = LogType::Wcuucp,
             .configurationName = "WCUUC",
             .file = "wcuucp",
             .hubId = HubIdUse::NotUsed,
             .transferDates = scanWcuucpTransferDates,
             .beforeTraffic = prepareWcuucpTraffic,
             .traffic = scanWcuucpTraffic,
             .keptTexts = {&ScanState::wcuucpDate, &ScanState::wcuucpTime},
             .runStart = " Starting ",
             .runStartPlace = platform::MarkPlace::Anywhere},
    MailTool{.name = "wcGATE",
             .type = LogType::Wcgate,
             .configurationName = "WCGAT",
             .file = "wcgate",
             .hubId = HubIdUse::NotUsed,
             .transferDates = scanWcgateTransferDates,
             .traffic = scanWcgateTraffic,
             .keptTexts = {&ScanState::wcgateDate, &ScanState::wcgateTime},
             .runStart = " starting",
             .runStartPlace = platform::MarkPlace::Anywhere},
    MailTool{.name = "wcECHO",
             .type = LogType::Wcgate,
             .configurationName = "WCECH",
             .file = "wcgate",
             .hubId = HubIdUse::NotUsed,
             .transferDates = scanWcgateTransferDates,
             .traffic = scanWcgateTraffic,
             .keptTexts = {&ScanState::wcgateDate, &ScanState::wcgateTime},
             .runStart = " starting",
             .runStartPlace = platform::MarkPlace::Anywhere},
};

}  // namespace

std::span<const MailTool> mailTools() {
    return kMailTools;
}

// Walks the table from the top and returns the first row of the type. Two rows carry
// LogType::Wcgate, so this lookup always gives the wcGATE row and never the wcECHO one; scans are
// unaffected, as both rows name the same readers.
const MailTool* mailTool(LogType type) {
    for (const MailTool& tool : kMailTools)
        if (tool.type == type) return &tool;
    // A type without a row ends here, so callers test the pointer before they use it.
    return nullptr;
}

// Matches by prefix and case-sensitively: "WILDMAIL" finds the row with "WILDM", while "WILD" is
// too short and finds none. No configuration name in the table is the beginning of another, so row
// order does not affect the result; a new row should keep that true.
const MailTool* mailToolNamed(std::string_view upperValue) {
    const std::string_view value = trimLeading(upperValue);
    for (const MailTool& tool : kMailTools)
        if (value.starts_with(tool.configurationName)) return &tool;
    return nullptr;
}

std::string_view toolNameOf(const HubEntry& hub) {
    // The hub's own name goes first because the type alone cannot tell wcECHO from wcGATE: a
    // wcECHO hub with an empty toolName would be shown as "wcGATE".
    if (!hub.toolName.empty()) return hub.toolName;
    const MailTool* tool = mailTool(hub.logType);
    return tool ? tool->name : std::string_view{};
}

// The texts are copied into strings of the marks. For a hub whose type has no row, the marks stay
// as default-constructed.
platform::RunMarks runMarksOf(const HubEntry& hub) {
    platform::RunMarks marks;
    const MailTool* tool = mailTool(hub.logType);
    if (tool == nullptr) return marks;
    marks.runStart = std::string(tool->runStart);
    marks.runStartPlace = tool->runStartPlace;
    marks.dateForms = tool->runDates;
    // Having a hubNameMark is not enough: WILDMail, ViaMail and GOMail have one too, but only
    // TNET's row asks for hub lines, so only its marks carry the hub's id and name test.
    if (tool->betweenRuns == BetweenRuns::FollowsHubNames) {
        marks.hubLine = std::string(tool->hubNameMark);
        marks.hubLineIs = tool->hubNameIs;
        marks.hubId = hub.hubId;
    }
    return marks;
}

// Each row's firstLog is a pointer to a member of FirstLogFlags, so a new tool's flag is set
// without a change here. Rows without one, such as TNET, must be skipped, since applying a null
// member pointer is undefined. A scan such as GOMail's clears its flag when it finishes, and later
// logs then skip sent mail.
FirstLogFlags everyFirstLog() {
    FirstLogFlags flags;
    for (const MailTool& tool : kMailTools)
        if (tool.firstLog != nullptr) flags.*tool.firstLog = true;
    return flags;
}

}  // namespace kestral::scan
