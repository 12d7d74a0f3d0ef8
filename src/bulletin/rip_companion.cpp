#include "bulletin/rip_companion.h"

#include "platform/host.h"
#include "platform/line_reader.h"
#include "shared/run_stop.h"

namespace kestral::bulletin {

void copyRipCompanion(const BulletinSources& sources, const OutputRequest& request,
                      platform::OutputFile& file) {
    if (request.fileName.find(".RIP") == std::string::npos) return;
    if (platform::countFiles(sources.host.drives, sources.ripTemplateName) == 0) return;

    platform::LineReader reader;
    platform::openText(sources.host.drives, sources.ripTemplateName, reader);
    std::string_view line;
    while (platform::nextLine(reader, line))
        if (!line.empty()) platform::writeOutputLine(file, line);
    const int readErrno = reader.readErrno;
    platform::closeLines(reader);
    if (readErrno != 0) stopWithError(platform::errorNumberOfErrno(readErrno));
}

}  // namespace kestral::bulletin
