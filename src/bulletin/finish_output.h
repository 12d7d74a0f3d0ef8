#pragma once
#include "bulletin/output_request.h"
#include "platform/output_file.h"

namespace kestral::bulletin {

// The closing codes "@PAUSE@" and "@ENTER@" as asked for (in plain text too),
// then the file is complete on disk, waiting to be put in place.
void finishOutput(const OutputRequest& request, platform::OutputFile& file);

}  // namespace kestral::bulletin
