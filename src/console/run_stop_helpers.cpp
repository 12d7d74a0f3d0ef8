/*
 * Ends a run by throwing a RunStop, so none of these functions returns to its caller; reportStop
 * turns the kind into a report and exit status.
 */
#include <string>
#include <utility>

#include "console/run_end.h"

namespace kestral {

void stopFatalConfiguration(std::string_view message) {
    throw RunStop{StopKind::FatalConfiguration, 0, std::string(message)};
}

void stopWithMessage(RunContext& ctx, std::string_view message) {
    // The text travels in the context; the thrown stop's own message stays empty.
    ctx.errorMessage = std::string(message);
    throw RunStop{StopKind::ErrorReport, 0, {}};
}

void stopWithError(int errorNumber) {
    throw RunStop{StopKind::ErrorReport, errorNumber, {}};
}

void stopWithFileError() {
    throw RunStop{StopKind::FileErrorReport, 0, {}};
}

void stopWithFileFailure(int errorNumber, FileFailure failure) {
    throw RunStop{StopKind::ErrorReport, errorNumber, {}, std::move(failure)};
}

}  // namespace kestral
