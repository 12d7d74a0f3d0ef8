#pragma once
#include "bulletin/bulletin_sources.h"
#include "bulletin/colour_set.h"
#include "bulletin/line_buffer.h"

namespace kestral::bulletin {

// Stages the network last-transfer table: a heading, a rule, then per hub its
// last transfer (or "NO ACTIVITY") and its network name or the lines of its
// description file. Does not flush.
void appendTransferTable(const BulletinSources& sources, const ColourSet& colours,
                         LineBuffer& buffer);

}  // namespace kestral::bulletin
