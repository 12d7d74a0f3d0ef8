#pragma once
// The night as JSON, for the BBS's web page, a chat bot or a monitor: the
// run, the four column dates, each hub and its link health, every conference
// the traffic summary lists with its whole counts, the totals, and the run's
// warnings. UTF-8, names turned from code page 437; "kestral-night/1" names
// the form (docs/kestral-night.schema.json).
#include "bulletin/bulletin_sources.h"
#include "bulletin/output_request.h"
#include "platform/output_file.h"

namespace kestral::bulletin {

inline constexpr std::string_view kNightFormat = "kestral-night/1";

void writeNightJsonBody(const BulletinSources& sources, const OutputRequest& request,
                        platform::OutputFile& file);

}  // namespace kestral::bulletin
