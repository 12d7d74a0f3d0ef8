#pragma once
#include "bulletin/bulletin_sources.h"
#include "bulletin/colour_set.h"
#include "bulletin/line_buffer.h"

namespace kestral::bulletin {

// Stages the network last-transfer table: a heading, a rule, then per hub its
// last transfer (or "NO ACTIVITY") and its network name or the lines of its
// description file. Flushes to the file as a description's lines come, so
// that a description of any length is held a few lines at a time.
void appendTransferTable(const BulletinSources& sources, const ColourSet& colours,
                         LineBuffer& buffer, platform::OutputFile& file);

}  // namespace kestral::bulletin
