#pragma once
// The mail tools whose logs the run reads, each described once: the name a
// LOGTYPE= line gives it, whether its hubs need a HUBID=, its transfer-date
// reader, its traffic scanner and the first-log flag it keeps. The
// configuration reader, the hub check, both log passes, the tests, the
// benchmark and the fuzz targets all go by this table.
#include <span>
#include <string_view>

#include "platform/line_reader.h"
#include "scan/scan_context.h"
#include "shared/configuration.h"
#include "shared/log_type.h"
#include "shared/scan_results.h"

namespace kestral::scan {

// Whether the tool's log lines are given to a hub by its HUBID=.
enum class HubIdUse { Required, NotUsed };

using TransferDateReader = void (*)(const ScanContext&, HubEntry&, platform::LineReader&);
using TrafficPreparation = void (*)(const ScanContext&);
using TrafficScanner = void (*)(const ScanContext&, const HubEntry&, platform::LineReader&);

struct MailTool {
    std::string_view name;  // as the tool calls itself
    LogType type;
    std::string_view configurationName;  // a LOGTYPE= value beginning with it names the tool
    HubIdUse hubId;
    TransferDateReader transferDates;
    // Done before the log is opened for the traffic pass; nullptr for none.
    TrafficPreparation beforeTraffic;
    TrafficScanner traffic;
    // The tool's flag of FirstLogFlags when it reads sent mail from its first
    // log only; nullptr when it keeps none.
    bool FirstLogFlags::*firstLog;
    // The text after which a line of the log names the hub it is about (the
    // name is the word that follows); empty for a tool that names no hub.
    std::string_view hubNameMark;
};

// Every tool, in the order the configuration reader tries their names.
std::span<const MailTool> mailTools();

// The tool of a log type (the first of the table for wcGATE and wcECHO);
// nullptr for LogType::None.
const MailTool* mailTool(LogType type);

// The tool a LOGTYPE= value (upper-cased) names; nullptr for none.
const MailTool* mailToolNamed(std::string_view upperValue);

// The name of a hub's tool as its LOGTYPE= line gave it, else the table's
// name of its log type; empty for a hub without one.
std::string_view toolNameOf(const HubEntry& hub);

// Every tool's first-log flag set, for the start of the traffic pass.
FirstLogFlags everyFirstLog();

}  // namespace kestral::scan
