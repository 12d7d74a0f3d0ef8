#pragma once
#include "bulletin/bulletin_sources.h"
#include "bulletin/output_request.h"
#include "platform/output_file.h"

namespace kestral::bulletin {

// The body of the short bulletin of a HELLO= line: the title, the
// last-transfer table, the messages received and sent on the most recent log
// date and, when the traffic summary's number is known, a pointer to it.
void writeHelloBulletinBody(const BulletinSources& sources, const OutputRequest& request,
                            platform::OutputFile& file);

}  // namespace kestral::bulletin
