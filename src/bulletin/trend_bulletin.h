#pragma once
// The trend bulletin of a TREND= line: the last 30 days of the traffic
// history as a caller reads it on an 80 by 24 screen: a bar a day of the
// board's total traffic, the busiest networks of the period, the totals.
#include "bulletin/bulletin_sources.h"
#include "bulletin/output_request.h"
#include "platform/output_file.h"

namespace kestral::bulletin {

// The days the trend bulletin draws.
inline constexpr int kTrendDays = 30;

void writeTrendBody(const BulletinSources& sources, const OutputRequest& request,
                    platform::OutputFile& file);

}  // namespace kestral::bulletin
