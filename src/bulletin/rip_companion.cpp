/*
 * Puts the sysop's RIP template at the head of an output whose name contains .RIP, and does
 * nothing when the name lacks it or no template exists.
 */
#include "bulletin/rip_companion.h"

#include "bulletin/sysop_text.h"
#include "platform/dos/error_codes.h"
#include "platform/dos/file_search.h"
#include "platform/dos/text_file.h"
#include "platform/text/line_reader.h"
#include "shared/run_stop.h"

namespace kestral::bulletin {

void copyRipCompanion(const BulletinSources& sources, const OutputRequest& request,
                      platform::OutputFile& file) {
    if (request.fileName.find(".RIP") == std::string::npos) return;
    if (platform::countFiles(sources.host.drives, sources.ripTemplateName) == 0) return;

    SysopText text;
    platform::openText(sources.host.drives, sources.ripTemplateName, text.reader);
    std::string_view line;
    while (nextSysopLine(text, line))
        if (!line.empty()) platform::writeOutputLine(file, line);
    // nextSysopLine returns false at the end and on a failed read alike, so the error is kept here
    // and acted on once the reader is closed.
    const int readErrno = text.reader.readErrno;
    platform::closeLines(text.reader);
    if (readErrno != 0) stopWithError(platform::errorNumberOfErrno(readErrno));
}

}  // namespace kestral::bulletin
