#pragma once
#include "bulletin/bulletin_sources.h"
#include "bulletin/output_request.h"
#include "platform/output_file.h"

namespace kestral::bulletin {

// The body of the detailed bulletin of a BULLETIN= line: the BBS name box, the
// last-transfer table, one row per conference with traffic over the four date
// columns, the automated-response and forwarding rows when seen, and the daily
// totals.
void writeTrafficSummaryBody(const BulletinSources& sources, const OutputRequest& request,
                             platform::OutputFile& file);

}  // namespace kestral::bulletin
