#pragma once
#include "bulletin/bulletin_sources.h"
#include "bulletin/output_request.h"
#include "platform/output_file.h"

namespace kestral::bulletin {

// For an output whose file name contains ".RIP": puts every non-empty line of
// KESTRAL.RIP in the current folder, unchanged and in order, at the start of
// the file. No KESTRAL.RIP, no companion; one that cannot be read ends the run.
void copyRipCompanion(const BulletinSources& sources, const OutputRequest& request,
                      platform::OutputFile& file);

}  // namespace kestral::bulletin
