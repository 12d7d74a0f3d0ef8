/*
 * Writes a short bulletin between two identical rules: a title, a table, a sentence of counts and
 * sometimes a pointer to another bulletin. The table goes through a line buffer while the other
 * lines go straight to the file, so the two ways of writing have to be kept in step.
 */
#include "bulletin/hello_bulletin.h"

#include "bulletin/format_count.h"
#include "bulletin/line_buffer.h"
#include "bulletin/text_pieces.h"
#include "bulletin/transfer_table.h"
#include "platform/output_file.h"
#include "shared/text.h"

namespace kestral::bulletin {

namespace {

// Switches to the heading colour for each number and back to the body colour after it. Each count
// picks its own plural: 1 gives "1 message", while 0 and 2 give "0 messages" and "2 messages".
std::string trafficSentence(const ColourSet& colours, const DailyTotal& total) {
    std::string line = std::string(colours.body) + "           The system received ";
    line += colours.heading;
    line += trimLeading(formatCount(total.in));
    line += colours.body;
    line += " message";
    if (total.in != 1) line += "s";
    line += ", and sent ";
    line += colours.heading;
    line += trimLeading(formatCount(total.out));
    line += colours.body;
    line += " message";
    if (total.out != 1) line += "s";
    line += ".";
    return line;
}

}  // namespace

void writeHelloBulletinBody(const BulletinSources& sources, const OutputRequest& request,
                            platform::OutputFile& file) {
    const ColourSet& colours = request.colours;
    const std::string rule = std::string(colours.rule) + repeated(205, 78);
    platform::writeOutputLine(file, rule);
    platform::writeOutputLine(file, " ");
    platform::writeOutputLine(
        file,
        std::string(colours.body) + "                     NETWORK ECHO MAIL TRANSFER SUMMARY  ");
    platform::writeOutputLine(file, " ");

    LineBuffer buffer;
    appendTransferTable(sources, colours, buffer, file);
    // Whatever is still staged has to go out now, or the lines written directly below would land
    // in front of the table's last rows.
    flushLines(buffer, file);

    platform::writeOutputLine(file, " ");
    platform::writeOutputLine(file, trafficSentence(colours, sources.results.dailyTotals[0]));
    platform::writeOutputLine(file, " ");
    const int bulletinNumber = sources.config.bulletinNumber;
    // A number of zero or less means there is no bulletin to point to; the blank lines around the
    // pointer are written all the same.
    if (bulletinNumber > 0)
        platform::writeOutputLine(
            file, std::string(colours.heading) +
                      "               For a detailed report, please see BULLETIN # " +
                      std::to_string(bulletinNumber) + " ");
    platform::writeOutputLine(file, " ");
    platform::writeOutputLine(file, rule);
}

}  // namespace kestral::bulletin
