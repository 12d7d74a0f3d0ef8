#pragma once
// Reading a hub's log line by line in the scans.
#include <string_view>

#include "platform/dos/text_file.h"
#include "platform/text/line_reader.h"
#include "shared/configuration.h"
#include "shared/run_stop.h"

namespace kestral::scan {

// The next line of an open log; false at its end. A failing read ends the run
// through the error report with the failure's number.
inline bool nextLogLine(platform::LineReader& log, std::string_view& line) {
    if (platform::nextLine(log, line)) return true;
    if (log.readErrno != 0) platform::stopWithReadFailure(log);
    return false;
}

// The next line of an open log that holds one of the filter's texts, passing
// over the lines before it, which none of the scanner's tests would take.
inline bool nextLogLineWith(platform::LineReader& log, platform::LineFilter& filter,
                            std::string_view& line) {
    if (platform::nextLineWith(log, filter, line)) return true;
    if (log.readErrno != 0) platform::stopWithReadFailure(log);
    return false;
}

// A scanner's place in an open log: the line it is on, read on with or without
// a filter. At the end of the log the line is left empty, so that a test made
// on it afterwards finds nothing.
struct LogCursor {
    platform::LineReader& reader;
    std::string_view line;

    bool next() {
        if (nextLogLine(reader, line)) return true;
        line = {};
        return false;
    }

    // The same, passing over the lines that hold none of the filter's texts.
    bool nextWith(platform::LineFilter& filter) {
        if (nextLogLineWith(reader, filter, line)) return true;
        line = {};
        return false;
    }

    // Between runs: the same, passing first over the stretches of the log
    // that its index shows to hold no run start with one of the columns'
    // dates. The lines passed over are lines the scan would only have passed
    // over too: start lines of other dates.
    bool nextRunStart(platform::LineFilter& filter, const platform::MonthDays& columns) {
        platform::HubLineState passed = platform::HubLineState::None;
        platform::skipToRuns(reader, columns, passed);
        return nextWith(filter);
    }

    // The same for a scan that follows the hub-name lines between runs:
    // namesHub takes what the last one passed over said of the hub.
    bool nextRunStart(platform::LineFilter& filter, const platform::MonthDays& columns,
                      bool& namesHub) {
        platform::HubLineState passed = platform::HubLineState::None;
        platform::skipToRuns(reader, columns, passed);
        if (passed != platform::HubLineState::None)
            namesHub = passed == platform::HubLineState::NamesHub;
        return nextWith(filter);
    }
};

// Where the read of a section (or block) of a log stopped: at a line that ends
// it, which stays the current line, or at the end of the log.
enum class SectionEnd { AtLine, EndOfLog };

}  // namespace kestral::scan
