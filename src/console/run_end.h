#pragma once
// The ways a run ends: the fatal configuration message, the error report, the
// hardware-error screens, the file-error report and the end of program.
//
// Each report shows its rows, ends the run through endRun and gives the exit
// status of the report that ended the run: 1 the fatal configuration message,
// 2 the error report (the hardware-error screens included), 3 the file-error
// report (also when the error report hands over to it because ECode is set).
// The files the run still holds open are the driver's to close first.
#include <string_view>

#include "console/console_state.h"
#include "platform/dos/ecode.h"
#include "shared/run_stop.h"

namespace kestral::console {

// Shows the report a RunStop asks for and gives the exit status; ecode is
// ECode as the failure left it.
ExitStatus reportStop(ConsoleState& console, const RunStop& stop, platform::ECode ecode);

// The fatal configuration message: rows 6 to 23 cleared, the message (stripped
// of leading and trailing blanks) on row 12 in the active colours, no wait.
[[nodiscard]] ExitStatus showFatalConfiguration(ConsoleState& console, std::string_view message);

// The error report for error number n (0: a stop with its message only);
// message is the ErrorMessage shown above the traceback, when not empty. An
// ECode other than 0 hands over to the file-error report.
[[nodiscard]] ExitStatus errorScreen(ConsoleState& console, ErrorNumber errorNumber,
                                     std::string_view message = {},
                                     platform::ECode ecode = platform::ECode::Success);

// The hardware-error screens, reached from errorScreen for numbers 70 and up.
[[nodiscard]] ExitStatus dosErrorScreen(ConsoleState& console, ErrorNumber errorNumber);

// The file-error report: "ECode error: <ECode>, Element: 0" on row 22, no wait.
[[nodiscard]] ExitStatus ecodeError(ConsoleState& console, platform::ECode ecode);

// The end of program: full screen again, grey on black, cursor on the last row.
void endRun(ConsoleState& console);

}  // namespace kestral::console
