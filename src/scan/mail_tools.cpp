#include "scan/mail_tools.h"

#include <array>

#include "scan/traffic_scanners.h"
#include "scan/transfer_dates.h"
#include "shared/text.h"

namespace kestral::scan {

namespace {

// TNET is recognised by its first 4 characters, every other tool by its first 5.
constexpr std::array<MailTool, 8> kMailTools{{
    {"TNET", LogType::Tnet, "TNET", HubIdUse::Required, scanTnetTransferDates, nullptr,
     scanTnetTraffic, nullptr, "Hub name:"},
    {"WILDMail", LogType::Wildmail, "WILDM", HubIdUse::Required, scanWildmailTransferDates, nullptr,
     scanWildmailTraffic, &FirstLogFlags::wildmail, "@  From:"},
    {"Platinum Xpress", LogType::Platinum, "PLATI", HubIdUse::NotUsed, scanPlatinumTransferDates,
     nullptr, scanPlatinumTraffic, &FirstLogFlags::platinum, ""},
    {"ViaMail", LogType::Viamail, "VIAMA", HubIdUse::Required, scanViamailTransferDates, nullptr,
     scanViamailTraffic, &FirstLogFlags::viamail, "  From: "},
    {"GOMail", LogType::Gomail, "GOMAI", HubIdUse::Required, scanGomailTransferDates, nullptr,
     scanGomailTraffic, &FirstLogFlags::gomail, "From -"},
    {"wcUUCP", LogType::Wcuucp, "WCUUC", HubIdUse::NotUsed, scanWcuucpTransferDates,
     prepareWcuucpTraffic, scanWcuucpTraffic, nullptr, ""},
    {"wcGATE", LogType::Wcgate, "WCGAT", HubIdUse::NotUsed, scanWcgateTransferDates, nullptr,
     scanWcgateTraffic, nullptr, ""},
    {"wcECHO", LogType::Wcgate, "WCECH", HubIdUse::NotUsed, scanWcgateTransferDates, nullptr,
     scanWcgateTraffic, nullptr, ""},
}};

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
