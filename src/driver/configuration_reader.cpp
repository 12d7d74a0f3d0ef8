#include "driver/configuration_reader.h"

#include <array>
#include <string>
#include <utility>

#include "bulletin/output_kinds.h"
#include "platform/host.h"
#include "scan/mail_tools.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {

// A rounded number that must fit a signed 16-bit field.
bool fitsSixteenBits(std::int32_t value) {
    return value >= -32768 && value <= 32767;
}

// What reading one line led to.
enum class LineOutcome { Read, BadFormat, HighlightError };

// The hub that LOGTYPE=, HUBID= and NETNAME= lines describe: the one opened by
// the last LOGFILE= line, or none before the first.
HubEntry* currentHub(Configuration& config) {
    return config.hubs.empty() ? nullptr : &config.hubs.back();
}

LineOutcome readLine(Configuration& config, std::string_view line) {
    const std::string upper = upperAscii(line);
    // A key counts only at the very start of the line and with at least one
    // character after its "=".
    auto is = [&](std::string_view key) {
        return upper.size() > key.size() && upper.starts_with(key);
    };
    auto valueAfter = [&](std::string_view text, std::string_view key) {
        return text.substr(key.size());
    };

    if (is("BBSNAME=")) {
        config.bbsName = std::string(valueAfter(line, "BBSNAME="));
        return LineOutcome::Read;
    }
    // The output keys, HIGHLIGHT= among them, are read only while fewer than
    // the maximum number of output lines are stored.
    if (static_cast<int>(config.outputs.size()) < kMaxOutputs) {
        for (const bulletin::OutputKind& kind : bulletin::outputKinds()) {
            if (!is(kind.key)) continue;
            config.outputs.push_back(upper);
            // The traffic summary's file name gives the bulletin number.
            if (kind.key == bulletin::kTrafficSummaryKey) {
                if (auto number = bulletinNumberIn(upper)) {
                    if (!fitsSixteenBits(*number)) return LineOutcome::BadFormat;
                    config.bulletinNumber = static_cast<std::int16_t>(*number);
                }
            }
            return LineOutcome::Read;
        }
        if (is("HIGHLIGHT=")) {
            ConferenceList list = parseConferenceList(valueAfter(upper, "HIGHLIGHT="));
            if (list.outcome == ListParse::Overflow) return LineOutcome::BadFormat;
            if (list.outcome == ListParse::BadItem) return LineOutcome::HighlightError;
            config.highlight = list.set;
            config.highlightGiven = true;
            return LineOutcome::Read;
        }
    }
    if (is("LOGFILE=")) {
        if (static_cast<int>(config.hubs.size()) >= kMaxHubs) return LineOutcome::BadFormat;
        HubEntry hub;
        hub.logFileName = std::string(trimBlanks(valueAfter(upper, "LOGFILE=")));
        config.hubs.push_back(std::move(hub));
        return LineOutcome::Read;
    }
    if (is("LOGTYPE=")) {
        if (HubEntry* hub = currentHub(config)) {
            if (const scan::MailTool* tool = scan::mailToolNamed(valueAfter(upper, "LOGTYPE="))) {
                hub->logType = tool->type;
                hub->toolName = tool->name;
            }
        }
        return LineOutcome::Read;
    }
    if (is("HUBID=")) {
        HubEntry* hub = currentHub(config);
        std::string_view id = trimBlanks(valueAfter(upper, "HUBID="));
        // The first HUBID= line with an id wins; a value of blanks only gives
        // no id, so such a hub still needs a real one where its tool asks for it.
        if (hub && hub->hubId.empty() && !id.empty()) hub->hubId = " " + std::string(id) + " ";
        return LineOutcome::Read;
    }
    if (is("NETNAME=")) {
        if (HubEntry* hub = currentHub(config))
            hub->networkName = std::string(trimBlanks(valueAfter(line, "NETNAME=")).substr(0, 58));
        return LineOutcome::Read;
    }
    if (is("EXCLUDE=")) {
        // A bad item only cuts the list short; the run goes on with what was read.
        ConferenceList list = parseConferenceList(valueAfter(upper, "EXCLUDE="));
        if (list.outcome == ListParse::Overflow) return LineOutcome::BadFormat;
        config.exclude = list.set;
        return LineOutcome::Read;
    }
    return LineOutcome::Read;
}

// Whether a bad HIGHLIGHT= list ends the reading (a run) or is passed over
// until the end of the file (the configuration test).
enum class HighlightErrors { EndReading, PassOver };

ConfigurationReading readLines(const platform::DriveMap& drives, std::string_view dosName,
                               std::string_view bbsName, HighlightErrors highlightErrors) {
    ConfigurationReading reading;
    Configuration& config = reading.config;
    config.bbsName = std::string(bbsName);
    platform::LineReader reader;
    LineOutcome outcome = LineOutcome::Read;
    // While the file is open every failure, whatever its kind, is the one
    // bad-format message: the open, a read, a 16th hub, a number too large.
    // Running out of memory is no fault of the file: it reaches the error
    // report as error 7, as everywhere else in the run.
    try {
        platform::openText(drives, dosName, reader);
        std::string_view line;
        while (outcome == LineOutcome::Read && platform::nextLine(reader, line)) {
            outcome = readLine(config, line);
            if (outcome == LineOutcome::HighlightError &&
                highlightErrors == HighlightErrors::PassOver) {
                reading.highlightError = true;
                outcome = LineOutcome::Read;
            }
        }
        if (reader.readErrno != 0) outcome = LineOutcome::BadFormat;
    } catch (const RunStop&) {
        outcome = LineOutcome::BadFormat;
    }
    platform::closeLines(reader);

    if (outcome == LineOutcome::BadFormat) stopFatalConfiguration(kBadFormatMessage);
    if (outcome == LineOutcome::HighlightError) reading.highlightError = true;
    return reading;
}

}  // namespace

Configuration readConfiguration(const platform::DriveMap& drives, std::string_view dosName,
                                std::string_view bbsName) {
    ConfigurationReading reading = readLines(drives, dosName, bbsName, HighlightErrors::EndReading);
    if (reading.highlightError) stopWithMessage(kHighlightErrorMessage);
    return std::move(reading.config);
}

ConfigurationReading readWholeConfiguration(const platform::DriveMap& drives,
                                            std::string_view dosName, std::string_view bbsName) {
    return readLines(drives, dosName, bbsName, HighlightErrors::PassOver);
}

}  // namespace kestral::driver
