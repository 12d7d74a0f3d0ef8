#pragma once
#include <string>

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
    Interrupted = 130,       // SIGINT
    Terminated = 143,        // SIGTERM
};

// The one exception type that ends a run; caught once, in main.
// errorNumber is the failure's number (53 file not found, ...), 0 when a part of
// the program stops the run with a message of its own.
struct RunStop {
    StopKind kind;
    int errorNumber = 0;
    std::string message;  // the fatal configuration message; unused otherwise
    FileFailure file{};   // the file a host service refused, when one is to blame
};

}  // namespace kestral
