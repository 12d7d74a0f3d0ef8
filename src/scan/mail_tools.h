#pragma once
// The mail tools whose logs the run reads, each described once: the name a
// LOGTYPE= line gives it, whether its hubs need a HUBID=, its two readers (in
// its own file under src/scan/tools), the first-log flag it keeps, how its
// log names a hub, and the state its transfer-date reader carries from one
// hub to the next. Nothing outside the table and src/scan/tools names a tool:
// the configuration reader, the hub check, both log passes, the scans ahead,
// the link-health check, the help, the tests and the fuzz targets all go by it.
#include <span>
#include <string>
#include <string_view>

#include "platform/text/line_reader.h"
#include "scan/scan_context.h"
#include "scan/scan_state.h"
#include "shared/configuration.h"
#include "shared/log_type.h"
#include "shared/scan_results.h"

namespace kestral::scan {

// Whether the tool's log lines are given to a hub by its HUBID=.
enum class HubIdUse { Required, NotUsed };

// What the tool's traffic scan follows between runs besides their start
// lines: nothing, or the hub-name lines (hubNameMark, hubNameIs) that say
// whose runs follow.
enum class BetweenRuns { StartLinesOnly, FollowsHubNames };

using TransferDateReader = void (*)(const ScanContext&, HubEntry&, platform::LineReader&);
using TrafficPreparation = void (*)(const ScanContext&);
using TrafficScanner = void (*)(const ScanContext&, const HubEntry&, platform::LineReader&);
// Whether a line that begins with the tool's hub-name mark names the hub.
using HubNameTest = bool (*)(std::string_view line, std::string_view hubId);
// Copies the run-wide state of the tool's transfer-date reader, other than
// its kept texts, from state that scanned the tool's hubs.
using CarriedStateTake = void (*)(ScanState& into, const ScanState& from);
// Sets the run-wide state a later hub of the tool most likely finds, for a
// scan of it ahead of the earlier ones.
using CarriedStateAssume = void (*)(ScanState& state);
// Whether the run's state, as the earlier hubs left it, gives a later hub's
// scan what the assumed state gave it.
using CarriedStateHolds = bool (*)(const ScanState& run);

// The date and time texts a tool's transfer-date reader keeps from one log
// to the next (a transfer without a date of its own takes the last one);
// nullptr for a tool that keeps none.
struct KeptTexts {
    std::string ScanState::*date = nullptr;
    std::string ScanState::*time = nullptr;
};

struct MailTool {
    std::string_view name;  // as the tool calls itself
    LogType type;
    std::string_view configurationName;  // a LOGTYPE= value beginning with it names the tool
    // The tool's file under src/scan/tools (without ".cpp"), also the name of
    // its tests (tests/scan/tools/<file>_test.cpp) and of its fuzz target
    // (<file>_log).
    std::string_view file;
    HubIdUse hubId;
    TransferDateReader transferDates;
    // Done before the log is opened for the traffic pass; nullptr for none.
    TrafficPreparation beforeTraffic = nullptr;
    TrafficScanner traffic;
    // The tool's flag of FirstLogFlags when it reads sent mail from its first
    // log only; nullptr when it keeps none.
    bool FirstLogFlags::*firstLog = nullptr;
    // The text after which a line of the log names the hub it is about (the
    // name is the word that follows); empty for a tool that names no hub.
    std::string_view hubNameMark = {};
    // For a tool that names the hub on lines beginning with the mark and
    // compares the whole name there; nullptr when the hub's id is searched
    // for anywhere in a line.
    HubNameTest hubNameIs = nullptr;
    KeptTexts keptTexts = {};
    // What else the transfer-date reader keeps for the run (a version checked
    // once); nullptr for none. A later hub of a tool that keeps it is scanned
    // ahead of the earlier ones on the state assumeCarriedState makes, and
    // again in its turn when carriedStateHolds says the earlier hubs left
    // another.
    CarriedStateTake takeCarriedState = nullptr;
    CarriedStateAssume assumeCarriedState = nullptr;
    CarriedStateHolds carriedStateHolds = nullptr;
    // The text of the lines on which the traffic scan, between runs, may
    // start a run of a column, and where it stands in them: the log index the
    // transfer-date pass builds records the dates on these lines, so that the
    // traffic pass passes over the stretches that hold no run of a column.
    std::string_view runStart = {};
    platform::MarkPlace runStartPlace = platform::MarkPlace::LineStart;
    // Whether the start lines' dates name the month ("15 Apr 1996").
    platform::DateForms runDates = platform::DateForms::Numeric;
    BetweenRuns betweenRuns = BetweenRuns::StartLinesOnly;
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

// What the log index of a hub's log records, by the hub's tool.
platform::RunMarks runMarksOf(const HubEntry& hub);

}  // namespace kestral::scan
