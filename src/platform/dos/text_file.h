#pragma once
// Text files opened by DOS name for line reading.
#include <string_view>

#include "platform/dos/host_state.h"
#include "platform/text/line_reader.h"

namespace kestral::platform {

// Opens a text file by DOS name for line reading; a failure ends the run
// through the error report with the failure's error number (53, 76, 70, 75 for
// a folder, ...). Leaves ECode alone.
void openText(const DriveMap& drives, std::string_view dosName, LineReader& reader);
// Ends the run through the error report for the failed read of a text file
// opened by openText (reader.readErrno set), naming the file.
[[noreturn]] void stopWithReadFailure(const LineReader& reader);

}  // namespace kestral::platform
