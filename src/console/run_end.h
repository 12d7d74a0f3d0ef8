#pragma once
// The ways a run ends: the fatal configuration message, the error report, the
// hardware-error screens, the file-error report and the end of program.
#include <string_view>

#include "shared/run_context.h"
#include "shared/run_stop.h"

namespace kestral::console {

// Shows the report a RunStop asks for and gives the exit status.
ExitStatus reportStop(RunContext& ctx, const RunStop& stop);

// The end of program: full screen again, grey on black, cursor on the last row.
void endRun(RunContext& ctx);

}  // namespace kestral::console

namespace kestral {

// Throwing helpers used by every subsystem.
[[noreturn]] void stopFatalConfiguration(std::string_view message);
[[noreturn]] void stopWithMessage(RunContext& ctx, std::string_view message);  // ErrorMessage, number 0
[[noreturn]] void stopWithError(int errorNumber);  // an unexpected failure
[[noreturn]] void stopWithFileError();             // ECode already set

}  // namespace kestral
