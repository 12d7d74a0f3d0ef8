#pragma once
// The one way a run that cannot go on ends: a RunStop thrown from wherever the
// failure is found and caught once, in main, which shows the report it asks for.
#include <exception>
#include <string>
#include <string_view>

#include "shared/error_number.h"
#include "shared/file_failure.h"

namespace kestral {

// How a run that cannot go on is reported. The exit status follows the report.
enum class StopKind {
    FatalConfiguration,  // one centred line on row 12
    ErrorReport,         // the error area, traceback and wait
    FileErrorReport,     // "ECode error: ..." and an immediate end
};

enum class ExitStatus : int {
    Success = 0,
    FatalConfiguration = 1,
    ErrorReport = 2,
    FileErrorReport = 3,
    CheckFoundProblems = 1,  // kestral --check: at least one problem
    HungUp = 129,            // SIGHUP: the session was closed
    Interrupted = 130,       // SIGINT
    Quit = 131,              // SIGQUIT
    Terminated = 143,        // SIGTERM
};

// The one exception type that ends a run; caught once, in main.
// errorNumber is the failure's number (53 file not found, ...), 0 when a part of
// the program stops the run with a message of its own.
struct RunStop {
    StopKind kind;
    ErrorNumber errorNumber = ErrorNumber::None;
    // The fatal configuration message, or the error report's ErrorMessage (the
    // text shown above the traceback); a file-error report carries the step it
    // interrupted ("ERROR reading CONFDESC.DAT") but does not show it.
    std::string message;
    // The file a host service refused, when one is to blame; for a fatal
    // configuration message, the configuration file not found and where it
    // was looked for.
    FileFailure file{};
    // For a fatal configuration message about the configuration file: where
    // in it and what is wrong ("line 8: hub 1 has no LOGTYPE="), for the line
    // on standard error that names the file.
    std::string explanation{};
};

// The helpers every layer throws the stop with.
[[noreturn]] void stopFatalConfiguration(std::string_view message);
// A fatal configuration message about a file, which standard error explains.
[[noreturn]] void stopFatalConfiguration(std::string_view message, FileFailure file);
[[noreturn]] void stopWithMessage(std::string_view message);  // ErrorMessage, number 0
[[noreturn]] void stopWithError(ErrorNumber errorNumber);     // an unexpected failure
// ECode already set (the host state holds it); step names what was being done.
[[noreturn]] void stopWithFileError(std::string_view step = {});
// An unexpected failure of a host service on a file, named both ways.
[[noreturn]] void stopWithFileFailure(ErrorNumber errorNumber, FileFailure failure);
// A message of the program's own about a file, named both ways (number 0).
[[noreturn]] void stopWithMessageAbout(std::string_view message, FileFailure file);

// The error number of a failure that reached main unexpectedly: out of memory
// 7, out of text space 14, index out of range 9, arithmetic overflow 6,
// anything else 5.
ErrorNumber errorNumberOfException(const std::exception& failure);

}  // namespace kestral
