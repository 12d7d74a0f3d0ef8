#pragma once
#include <string>
#include <vector>

#include "bulletin/bulletin_sources.h"
#include "bulletin/output_request.h"
#include "platform/output_file.h"
#include "shared/configuration.h"

namespace kestral::bulletin {

// The bodies of the welcome screens of a TOMCAT= (Tomcat) and a WCMAIL=
// (wcMAIL) line: the door's picture or greeting, then a frame under the BBS
// name with the newest transfer and the messages received and sent on the
// most recent log date.
void writeTomcatScreenBody(const BulletinSources& sources, const OutputRequest& request,
                           platform::OutputFile& file);
void writeWcmailScreenBody(const BulletinSources& sources, const OutputRequest& request,
                           platform::OutputFile& file);

// The newest of the hubs' last transfers, "00000000:00" when none has one.
std::string newestTransfer(const std::vector<HubEntry>& hubs);

}  // namespace kestral::bulletin
