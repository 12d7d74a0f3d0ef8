/*
 * Names the file that ended a run: picks the failure behind a stop, puts its names and reason into
 * one text, and prints notes on standard error.
 */
#include "console/failure_explanation.h"

#include <cstdio>

#include "console/whole_line.h"

namespace kestral::console {

std::string failureInWords(const FileFailure& failure) {
    std::string text;
    if (!failure.dosName.empty()) {
        text = failure.dosName;
        if (!failure.hostName.empty()) text += " (" + failure.hostName + ")";
    } else {
        text = failure.hostName;
    }
    if (!failure.reason.empty()) text += ": " + failure.reason;
    return text;
}

std::optional<FileFailure> failureBehindStop(const platform::HostState& host, const RunStop& stop) {
    if (stop.kind == StopKind::FatalConfiguration) return std::nullopt;
    if (stop.file.known()) return stop.file;
    // The error report hands over to the file-error report whenever ECode is set.
    if (host.ecode != platform::ECode::Success && host.failure.known()) return host.failure;
    return std::nullopt;
}

void printNote(std::string_view text) {
    // Flushed first, so that where both streams go to one terminal the note follows the progress
    // already printed.
    std::fflush(stdout);
    writeWholeLine(stderr, "kestral: ", text);
}

}  // namespace kestral::console
