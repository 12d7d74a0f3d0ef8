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
             .keptTexts = {&ScanState::tnetDate, &ScanState::tnetTime}},
    MailTool{.name = "WILDMail",
             .type = LogType::Wildmail,
             .configurationName = "WILDM",
             .file = "wildmail",
             .hubId = HubIdUse::Required,
             .transferDates = scanWildmailTransferDates,
             .traffic = scanWildmailTraffic,
             .firstLog = &FirstLogFlags::wildmail,
             .hubNameMark = "@  From:",
             .takeCarriedState = takeWildmailState},
    MailTool{.name = "Platinum Xpress",
             .type = LogType::Platinum,
             .configurationName = "PLATI",
             .file = "platinum",
             .hubId = HubIdUse::NotUsed,
             .transferDates = scanPlatinumTransferDates,
             .traffic = scanPlatinumTraffic,
             .firstLog = &FirstLogFlags::platinum,
             .takeCarriedState = takePlatinumState},
    MailTool{.name = "ViaMail",
             .type = LogType::Viamail,
             .configurationName = "VIAMA",
             .file = "viamail",
             .hubId = HubIdUse::Required,
             .transferDates = scanViamailTransferDates,
             .traffic = scanViamailTraffic,
             .firstLog = &FirstLogFlags::viamail,
             .hubNameMark = "  From: "},
    MailTool{.name = "GOMail",
             .type = LogType::Gomail,
             .configurationName = "GOMAI",
             .file = "gomail",
             .hubId = HubIdUse::Required,
             .transferDates = scanGomailTransferDates,
             .traffic = scanGomailTraffic,
             .firstLog = &FirstLogFlags::gomail,
             .hubNameMark = "From -",
             .takeCarriedState = takeGomailState},
    MailTool{.name = "wcUUCP",
             .type = LogType::Wcuucp,
             .configurationName = "WCUUC",
             .file = "wcuucp",
             .hubId = HubIdUse::NotUsed,
             .transferDates = scanWcuucpTransferDates,
             .beforeTraffic = prepareWcuucpTraffic,
             .traffic = scanWcuucpTraffic,
             .keptTexts = {&ScanState::wcuucpDate, &ScanState::wcuucpTime}},
    MailTool{.name = "wcGATE",
             .type = LogType::Wcgate,
             .configurationName = "WCGAT",
             .file = "wcgate",
             .hubId = HubIdUse::NotUsed,
             .transferDates = scanWcgateTransferDates,
             .traffic = scanWcgateTraffic,
             .keptTexts = {&ScanState::wcgateDate, &ScanState::wcgateTime}},
    MailTool{.name = "wcECHO",
             .type = LogType::Wcgate,
             .configurationName = "WCECH",
             .file = "wcgate",
             .hubId = HubIdUse::NotUsed,
             .transferDates = scanWcgateTransferDates,
             .traffic = scanWcgateTraffic,
             .keptTexts = {&ScanState::wcgateDate, &ScanState::wcgateTime}},
};

}  // namespace

std::span<const MailTool> mailTools() {
    return kMailTools;
}

const MailTool* mailTool(LogType type) {
    for (const MailTool& tool : kMailTools)
        if (tool.type == type) return &tool;
    return nullptr;
}

const MailTool* mailToolNamed(std::string_view upperValue) {
    const std::string_view value = trimLeading(upperValue);
    for (const MailTool& tool : kMailTools)
        if (value.starts_with(tool.configurationName)) return &tool;
    return nullptr;
}

std::string_view toolNameOf(const HubEntry& hub) {
    if (!hub.toolName.empty()) return hub.toolName;
    const MailTool* tool = mailTool(hub.logType);
    return tool ? tool->name : std::string_view{};
}

FirstLogFlags everyFirstLog() {
    FirstLogFlags flags;
    for (const MailTool& tool : kMailTools)
        if (tool.firstLog != nullptr) flags.*tool.firstLog = true;
    return flags;
}

}  // namespace kestral::scan
