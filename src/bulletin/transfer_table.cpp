/*
 * Builds the last-transfer table, one entry per configured hub in configuration order, with the
 * date on the left and a description on the right. The description is either the hub's network
 * name itself or, when that begins with '@', the text of the file it names, read line by line
 * without its end mark. Lines go to the caller's buffer, which is flushed to the file during long
 * descriptions.
 */
#include "bulletin/transfer_table.h"

#include "bulletin/ordinal_day.h"
#include "bulletin/sysop_text.h"
#include "bulletin/text_pieces.h"
#include "platform/dos/error_codes.h"
#include "platform/dos/file_search.h"
#include "platform/dos/host_state.h"
#include "platform/dos/text_file.h"
#include "platform/text/line_reader.h"
#include "shared/month_names.h"
#include "shared/number_value.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::bulletin {

namespace {

// Only this much of a description line is shown.
constexpr std::size_t kDescriptionWidth = 58;

// " ", colour, month, day and time: 16 visible characters for a real date.
std::string datePart(const ColourSet& colours, std::string_view hubColour,
                     std::string_view lastTransfer) {
    // This text is 16 characters wide, like a real date, so the description column stays aligned
    // for a hub with no transfer yet.
    if (lastTransfer.empty()) return std::string(colours.rule) + "  NO ACTIVITY   ";
    const int month = roundedValue(mid(lastTransfer, 3, 2));
    const int day = roundedValue(mid(lastTransfer, 5, 2));
    std::string part = " ";
    part += hubColour;
    part += monthName(month);
    // The extra blank makes up for the shorter ordinal: two blanks and "2nd" take five characters,
    // as do one blank and "23rd".
    part += day < 10 ? "  " : " ";
    part += ordinalDay(day);
    part += "  ";
    part += mid(lastTransfer, 7, 5);
    return part;
}

void appendDescriptionFile(const platform::DriveMap& drives, std::string_view fileName,
                           const std::string& lead, std::string_view hubColour, LineBuffer& buffer,
                           platform::OutputFile& file) {
    SysopText text;
    platform::openText(drives, fileName, text.reader);
    std::string_view line;
    bool first = true;
    while (nextSysopLine(text, line)) {
        const std::string_view shown = line.substr(0, kDescriptionWidth);
        if (first) {
            // The first line carries the date, even when it is empty.
            stageLine(buffer, lead + std::string(hubColour) + std::string(shown));
            first = false;
        } else if (!line.empty()) {
            // 21 blanks match the visible width of the lead, which is one blank, 16 for the date
            // and four more blanks. Later lines that are empty are dropped, not shown as gaps.
            stageLine(buffer, blanks(21) + std::string(hubColour) + std::string(shown));
        }
        flushWhenFull(buffer, file);
    }
    // A failed read ends the loop just as the end of the file does; the saved error tells them
    // apart after the reader is closed.
    const int readErrno = text.reader.readErrno;
    platform::closeLines(text.reader);
    if (readErrno != 0) stopWithError(platform::errorNumberOfErrno(readErrno));
    stageLine(buffer, " ");
}

}  // namespace

void appendTransferTable(const BulletinSources& sources, const ColourSet& colours,
                         LineBuffer& buffer, platform::OutputFile& file) {
    stageLine(buffer, std::string(colours.heading) +
                          "   Last Transfer                    Mail Network Description");
    // The underlines follow the same grid: one blank, 17 signs and three blanks reach column 21,
    // then 58 signs span the longest description line shown.
    stageLine(buffer, std::string(colours.frame) + " " + std::string(17, '=') + "   " +
                          std::string(58, '='));

    const auto& hubs = sources.config.hubs;
    for (std::size_t index = 0; index < hubs.size(); ++index) {
        const HubEntry& hub = hubs[index];
        // Hub 1, 3, 5, ... in one colour, 2, 4, 6, ... in the other.
        const std::string_view hubColour = index % 2 == 0 ? colours.body : colours.heading;
        const std::string lead = " " + datePart(colours, hubColour, hub.lastTransfer) + "    ";

        // An empty name counts as plain text, so the hub still gets its date line. A name such as
        // "@NET.TXT" goes on to the code below, which opens NET.TXT.
        if (hub.networkName.empty() || hub.networkName[0] != '@') {
            stageLine(buffer, lead + std::string(hubColour) + hub.networkName);
            continue;
        }
        const std::string_view fileName = std::string_view(hub.networkName).substr(1);
        // A missing description file does not end the run; the entry keeps its date and shows a
        // notice instead.
        if (platform::countFiles(sources.host.drives, fileName) == 0) {
            stageLine(buffer, lead + std::string(hubColour) + "HUB DESCRIPTION FILE NOT FOUND");
            stageLine(buffer, " ");
            continue;
        }
        appendDescriptionFile(sources.host.drives, fileName, lead, hubColour, buffer, file);
    }
}

}  // namespace kestral::bulletin
