#pragma once
// Reading a hub's log line by line in the traffic pass.
#include <string>
#include <string_view>

#include "console/run_end.h"
#include "platform/host.h"
#include "platform/line_reader.h"
#include "shared/run_context.h"

namespace kestral::scan {

// The next line of an open log; false at its end. A failing read ends the run
// through the error report with the failure's number.
inline bool nextLogLine(platform::LineReader& log, std::string_view& line) {
    if (platform::nextLine(log, line)) return true;
    if (log.readErrno != 0) stopWithError(platform::errorNumberOfErrno(log.readErrno));
    return false;
}

// The log file name of the hub the run driver is scanning.
inline const std::string& currentLogFileName(const RunContext& ctx) {
    return ctx.config.hubs.at(static_cast<std::size_t>(ctx.currentHub - 1)).logFileName;
}

}  // namespace kestral::scan
