#include "driver/configuration/configuration_reader.h"

#include <array>
#include <string>
#include <utility>

#include "bulletin/output_kinds.h"
#include "driver/configuration/bulletin_number.h"
#include "driver/configuration/conference_list.h"
#include "platform/dos/file_failure.h"
#include "platform/dos/host_state.h"
#include "platform/dos/text_file.h"
#include "platform/text/line_reader.h"
#include "scan/mail_tools.h"
#include "shared/number_value.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {

// A rounded number that must fit a signed 16-bit field.
bool fitsSixteenBits(std::int32_t value) {
    return value >= -32768 && value <= 32767;
}

// The hub that LOGTYPE=, HUBID= and NETNAME= lines describe: the one opened by
// the last LOGFILE= line, or none before the first.
HubEntry* currentHub(Configuration& config) {
    return config.hubs.empty() ? nullptr : &config.hubs.back();
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

ConfigurationFault badFormat(int line, std::string_view key, std::string what, std::string fix) {
    return {line, std::string(key), std::move(what), std::move(fix),
            std::string(kBadFormatMessage)};
}

ConfigurationFault listFault(int line, std::string_view key, const ConferenceList& list) {
    return badFormat(line, key,
                     quoted(list.badItem) + (list.outcome == ListParse::Overflow
                                                 ? " is too large for a conference number"
                                                 : " is not a conference number or range"),
                     "write conference numbers from 0 to 32760, a range low-high");
}

// Notes a list item read only in part, and counts it.
void notePartRead(ConfigurationReading& reading, int line, std::string_view key,
                  const ConferenceList& list) {
    if (list.partItem.empty()) return;
    if (reading.partReadCount++ < kNotesKept)
        reading.partReads.push_back(
            {line, std::string(key), list.partItem, list.partRead, list.partPassedOver});
}

// Reads one line into the configuration; the fault the run would end on, if any.
std::optional<ConfigurationFault> readLine(ConfigurationReading& reading, std::string_view line,
                                           int number) {
    Configuration& config = reading.config;
    const std::string upper = upperAscii(line);
    // A key counts only at the very start of the line and with at least one
    // character after its "=".
    auto is = [&](std::string_view key) {
        const bool counts = upper.size() > key.size() && upper.starts_with(key);
        if (counts) ++reading.settingLines;
        return counts;
    };
    auto valueAfter = [&](std::string_view text, std::string_view key) {
        return text.substr(key.size());
    };

    if (is(keyOf(Setting::BbsName))) {
        config.bbsName = std::string(valueAfter(line, keyOf(Setting::BbsName)));
        return std::nullopt;
    }
    // The output keys, HIGHLIGHT= among them, are read only while fewer than
    // the maximum number of output lines are stored.
    if (static_cast<int>(config.outputs.size()) < kMaxOutputs) {
        for (const bulletin::OutputKind& kind : bulletin::outputKinds()) {
            if (!is(kind.key)) continue;
            config.outputs.push_back(upper);
            reading.outputLines.push_back(number);
            // The traffic summary's file name gives the bulletin number.
            if (kind.key == bulletin::kTrafficSummaryKey) {
                if (auto bulletin = bulletinNumberIn(upper)) {
                    if (!fitsSixteenBits(*bulletin))
                        return badFormat(
                            number, kind.key,
                            "the bulletin number " + std::to_string(*bulletin) + " is too large",
                            "number the bulletin file from 1 to 32767");
                    config.bulletinNumber = static_cast<std::int16_t>(*bulletin);
                }
            }
            return std::nullopt;
        }
        if (is(keyOf(Setting::Highlight))) {
            ConferenceList list = parseConferenceList(valueAfter(upper, keyOf(Setting::Highlight)));
            if (list.outcome == ListParse::Overflow)
                return listFault(number, keyOf(Setting::Highlight), list);
            if (list.outcome == ListParse::BadItem) {
                if (!reading.highlightFault) {
                    reading.highlightFault = listFault(number, keyOf(Setting::Highlight), list);
                    reading.highlightFault->message = std::string(kHighlightErrorMessage);
                }
                return std::nullopt;
            }
            notePartRead(reading, number, keyOf(Setting::Highlight), list);
            config.highlight = list.set;
            config.highlightGiven = true;
            return std::nullopt;
        }
    }
    if (is(keyOf(Setting::LogFile))) {
        if (static_cast<int>(config.hubs.size()) >= kMaxHubs)
            return badFormat(
                number, keyOf(Setting::LogFile),
                "a hub beyond the " + std::to_string(kMaxHubs) + " a configuration may hold",
                "remove a hub's block: at most " + std::to_string(kMaxHubs) + " hubs");
        HubEntry hub;
        hub.logFileName = std::string(trimBlanks(valueAfter(upper, keyOf(Setting::LogFile))));
        hub.line = number;
        config.hubs.push_back(std::move(hub));
        return std::nullopt;
    }
    if (is(keyOf(Setting::LogType))) {
        if (HubEntry* hub = currentHub(config)) {
            if (const scan::MailTool* tool =
                    scan::mailToolNamed(valueAfter(upper, keyOf(Setting::LogType)))) {
                hub->logType = tool->type;
                hub->toolName = tool->name;
            }
        }
        return std::nullopt;
    }
    if (is(keyOf(Setting::HubId))) {
        HubEntry* hub = currentHub(config);
        std::string_view id = trimBlanks(valueAfter(upper, keyOf(Setting::HubId)));
        // The first HUBID= line with an id wins; a value of blanks only gives
        // no id, so such a hub still needs a real one where its tool asks for it.
        if (hub && hub->hubId.empty() && !id.empty()) hub->hubId = " " + std::string(id) + " ";
        return std::nullopt;
    }
    if (is(keyOf(Setting::NetName))) {
        if (HubEntry* hub = currentHub(config))
            hub->networkName =
                std::string(trimBlanks(valueAfter(line, keyOf(Setting::NetName))).substr(0, 58));
        return std::nullopt;
    }
    if (is(keyOf(Setting::StaleDays))) {
        // A whole number of days and nothing else; blanks around it are allowed.
        const std::string_view value = trimBlanks(valueAfter(upper, keyOf(Setting::StaleDays)));
        const bool digits = !value.empty() && value.size() <= 5 &&
                            value.find_first_not_of("0123456789") == std::string_view::npos;
        const std::int32_t days = digits ? static_cast<std::int32_t>(numberValue(value)) : -1;
        if (!digits || !fitsSixteenBits(days))
            return badFormat(number, keyOf(Setting::StaleDays),
                             quoted(trimBlanks(valueAfter(line, keyOf(Setting::StaleDays)))) +
                                 " is not a whole number of days from 0 to 32767",
                             "write a number of days from 0 to 32767 (0 turns the test off)");
        config.staleDays = days;
        return std::nullopt;
    }
    if (is(keyOf(Setting::Exclude))) {
        // A bad item only cuts the list short; the run goes on with what was read.
        ConferenceList list = parseConferenceList(valueAfter(upper, keyOf(Setting::Exclude)));
        if (list.outcome == ListParse::Overflow)
            return listFault(number, keyOf(Setting::Exclude), list);
        notePartRead(reading, number, keyOf(Setting::Exclude), list);
        config.exclude = list.set;
        return std::nullopt;
    }
    return std::nullopt;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kEndOfFileMark = "\x1A";

// Whether a bad HIGHLIGHT= list ends the reading (a run) or is passed over
// until the end of the file (the configuration test).
enum class HighlightErrors { EndReading, PassOver };

ConfigurationReading readLines(const platform::DriveMap& drives, std::string_view dosName,
                               std::string_view bbsName, HighlightErrors highlightErrors) {
    ConfigurationReading reading;
    reading.config.bbsName = std::string(bbsName);
    platform::LineReader reader;
    int number = 0;
    // While the file is open every failure, whatever its kind, is the one
    // bad-format message: the open, a read, a 16th hub, a number too large.
    // Running out of memory is no fault of the file: it reaches the error
    // report as error 7, as everywhere else in the run.
    try {
        platform::openText(drives, dosName, reader);
        std::string_view line;
        bool first = true;
        while (!reading.fault && platform::nextLine(reader, line)) {
            // A byte-order mark before the first line (Windows Notepad saves
            // one) and a DOS end-of-file mark after the last are no part of
            // the settings.
            if (first && line.starts_with(kByteOrderMark))
                line.remove_prefix(kByteOrderMark.size());
            first = false;
            if (platform::endedByEndOfFile(reader, line) && line.ends_with(kEndOfFileMark))
                line.remove_suffix(1);
            reading.fault = readLine(reading, line, ++number);
            if (reading.highlightFault && highlightErrors == HighlightErrors::EndReading) break;
        }
        if (!reading.fault && reader.readErrno != 0)
            reading.fault = badFormat(
                number + 1, {},
                "cannot be read: " +
                    platform::failureOfError(reader.dosName, reader.hostName, reader.readErrno)
                        .reason,
                "copy the file anew from a sound copy");
    } catch (const RunStop& stop) {
        // The run takes the name as it is: a pattern names no file.
        const bool pattern = dosName.find_first_of("*?") != std::string_view::npos;
        reading.fault = badFormat(
            0, {},
            pattern ? std::string("is a pattern (* or ?), not the name of one file")
                    : "is not a file the run can read" +
                          (stop.file.reason.empty() ? std::string() : ": " + stop.file.reason),
            "name a configuration file, not a folder or a pattern");
    }
    platform::closeLines(reader);
    return reading;
}

}  // namespace

Configuration readConfiguration(const platform::DriveMap& drives, std::string_view dosName,
                                std::string_view bbsName) {
    ConfigurationReading reading = readLines(drives, dosName, bbsName, HighlightErrors::EndReading);
    if (reading.fault) stopOnFault(*reading.fault);
    if (reading.highlightFault) stopWithMessage(kHighlightErrorMessage);
    return std::move(reading.config);
}

ConfigurationReading readWholeConfiguration(const platform::DriveMap& drives,
                                            std::string_view dosName, std::string_view bbsName) {
    return readLines(drives, dosName, bbsName, HighlightErrors::PassOver);
}

}  // namespace kestral::driver
