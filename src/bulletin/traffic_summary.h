#pragma once
#include <array>
#include <string>
#include <string_view>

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

// Whether the summary lists a conference: traffic in or out in some column.
bool hasTraffic(const std::array<TrafficCell, 4>& cells);

// A listed conference's name from CONFDESC.DAT, good until the next lookup; a
// file that was never filled in ends the run with the fatal configuration
// message.
std::string_view listedConferenceName(const BulletinSources& sources, int conference);

// Whether the summary shows a conference in the highlight colour.
bool isHighlighted(const Configuration& config, int conference);

}  // namespace kestral::bulletin
