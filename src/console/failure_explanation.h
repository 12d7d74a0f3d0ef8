#pragma once
// The line on standard error that says, in host terms, which file ended a run
// and why: the screen texts of the reports name no host path.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/host_state.h"
#include "shared/file_failure.h"
#include "shared/run_stop.h"

namespace kestral::console {

// "C:\WC\DISP\BULL5.BBS (/srv/bbs/WC/DISP/BULL5.BBS): No such file or
// directory (folder /srv/bbs/WC/DISP missing)"; either name may be missing.
std::string failureInWords(const FileFailure& failure);

// The failure behind an error report or a file-error report: the file the
// stop names, else the one behind a non-zero ECode; nullopt for a fatal
// configuration message or a failure no file is to blame for.
std::optional<FileFailure> failureBehindStop(const platform::HostState& host, const RunStop& stop);

// "kestral: " and the text, one line on standard error.
void printNote(std::string_view text);

}  // namespace kestral::console
