#pragma once
#include "bulletin/bulletin_sources.h"
#include "bulletin/output_request.h"
#include "platform/output_file.h"

namespace kestral::bulletin {

// The bodies of the welcome screens of a TOMCAT= (Tomcat) and a WCMAIL=
// (wcMAIL) line: the door's picture or greeting, then a frame under the BBS
// name with the newest transfer and the messages received and sent on the
// most recent log date.
void writeTomcatScreenBody(const BulletinSources& sources, const OutputRequest& request,
                           platform::OutputFile& file);
void writeWcmailScreenBody(const BulletinSources& sources, const OutputRequest& request,
                           platform::OutputFile& file);

}  // namespace kestral::bulletin
