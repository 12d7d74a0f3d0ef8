/*
 * Lays out the detailed traffic bulletin from the finished scan results, top to bottom, as lines
 * staged in one buffer that is flushed to the file as it fills. The name box and the transfer
 * table come first, then a row for each conference with traffic, then the optional count rows and
 * the totals. Headings and rows are built separately but share a fixed grid of four date columns,
 * 11 visible characters each, so a change to one width has to be made in all of them. The small
 * query functions at the end of the helpers hold the rules for which conferences are listed, named
 * and highlighted.
 */
#include "bulletin/traffic_summary.h"

#include <array>
#include <cstdint>

#include "bbsdata/confdesc.h"
#include "bulletin/conference_name_field.h"
#include "bulletin/format_count.h"
#include "bulletin/line_buffer.h"
#include "bulletin/ordinal_day.h"
#include "bulletin/text_pieces.h"
#include "bulletin/transfer_table.h"
#include "platform/output_file.h"
#include "shared/month_names.h"
#include "shared/number_value.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::bulletin {

namespace {

std::string trimmedRight(std::string line) {
    // Only the size of the trimmed view is used, so shortening the string it points into does no
    // harm.
    line.resize(trimTrailing(line).size());
    return line;
}

// Columns 1 and 3 in one colour, 2 and 4 in the other; column counts from 0.
std::string_view columnColour(const ColourSet& colours, std::size_t column) {
    return column % 2 == 0 ? colours.accent : colours.body;
}

// One date column of a row: the count's 6-character field and the other
// count's 4-character small field, each in the column's colour.
void appendColumnCounts(std::string& row, const ColourSet& colours, std::size_t column,
                        std::int32_t in, std::int32_t out) {
    // Fields of 6 and 4 characters and one blank make 11, the same width as a cell in both heading
    // lines.
    row += columnColour(colours, column);
    appendCountTail(row, in, 6);
    row += columnColour(colours, column);
    appendCountTail(row, out, 4);
    row += ' ';
}

// The BBS name in a box, centred over the 78-column rules.
void stageNameBox(const ColourSet& colours, std::string_view bbsName, LineBuffer& buffer) {
    // The box is four characters wider than the name, two sides and two blanks, hence 74 for a
    // 78-column screen. A name of 20 gives an indent of 27 and a box of 24, which leaves 27 on the
    // right.
    const auto length = static_cast<std::ptrdiff_t>(bbsName.size());
    // A name longer than the screen's width starts at the left edge.
    const std::size_t indent = length >= 74 ? 0 : static_cast<std::size_t>((74 - length) / 2);
    const std::size_t inner = bbsName.size() + 2;
    const std::string left =
        std::string(colours.accent) + blanks(indent) + std::string(colours.nameBox);
    const std::string right(colours.accent);
    stageLine(buffer, left + repeated(201, 1) + repeated(205, inner) + repeated(187, 1) + right);
    stageLine(buffer, left + repeated(186, 1) + " " + std::string(bbsName) + " " +
                          repeated(186, 1) + right);
    stageLine(buffer, left + repeated(200, 1) + repeated(205, inner) + repeated(188, 1) + right);
}

std::string dateHeading(const ColourSet& colours, const std::array<std::string, 4>& columnDates) {
    std::string line = blanks(36);
    for (std::size_t u = 0; u < 4; ++u) {
        const std::string_view date = columnDates[u];
        // The month is read at position 1 and the day at position 4, which leaves one separator
        // character between them.
        const int month = roundedValue(mid(date, 1, 2));
        const int day = roundedValue(mid(date, 4, 2));
        // Eleven blanks are added before the cut to 11, so the cell has its full width however
        // short the text is. A seven-character "Mar 2nd" would keep four of those blanks, and a
        // day out of range still holds its column.
        const std::string head = std::string(monthName(month)) + " " + ordinalDay(day) + blanks(11);
        line += columnColour(colours, u);
        line += head.substr(0, 11);
    }
    return trimmedRight(std::move(line));
}

std::string columnHeading(const ColourSet& colours) {
    std::string line = std::string(colours.heading) + "Number   Conference Name            ";
    for (std::size_t u = 0; u < 4; ++u) {
        line += columnColour(colours, u);
        line += " IN  OUT   ";
    }
    return trimmedRight(std::move(line));
}

// A conference's row, added to row.
void appendConferenceRow(const BulletinSources& sources, const ColourSet& colours, int conference,
                         const std::array<TrafficCell, 4>& cells, std::string& row) {
    // The name is good only until the next lookup, so it has to be used up within this row.
    const std::string_view name = listedConferenceName(sources, conference);
    const bool highlighted = isHighlighted(sources.config, conference);
    row += colours.accent;
    appendCountTail(row, conference, 6);
    row += ' ';
    row += highlighted ? colours.heading : colours.body;
    appendConferenceNameField(row, name);
    row += ' ';
    for (std::size_t u = 0; u < 4; ++u)
        appendColumnCounts(row, colours, u, cells[u].in, cells[u].out);
}

// A label of 33 characters, then one count shown in both fields of every column.
std::string countRow(const ColourSet& colours, std::string_view label,
                     const std::array<std::int32_t, 4>& counts) {
    // Nothing pads the label here: one that is not exactly 33 characters long would shift all four
    // columns away from the conference rows above.
    std::string row = std::string(colours.heading) + std::string(label);
    for (std::size_t u = 0; u < 4; ++u) appendColumnCounts(row, colours, u, counts[u], counts[u]);
    return row;
}

std::string totalsRow(const ColourSet& colours, const std::array<DailyTotal, 4>& totals) {
    std::string row = std::string(colours.heading) + "                  DAILY TOTALS:  ";
    for (std::size_t u = 0; u < 4; ++u)
        appendColumnCounts(row, colours, u, totals[u].in, totals[u].out);
    return row;
}

}  // namespace

bool hasTraffic(const std::array<TrafficCell, 4>& cells) {
    // The sum is taken in 64 bits because two large 32-bit counts could overflow, for example
    // 2147483647 in and 1 out.
    for (const TrafficCell& cell : cells)
        if (static_cast<std::int64_t>(cell.in) + cell.out > 0) return true;
    return false;
}

std::string_view listedConferenceName(const BulletinSources& sources, int conference) {
    const std::string_view name =
        bbsdata::conferenceNameOf(sources.confdesc, sources.host, conference);
    // Tested before the name is handed back, so a file that was never filled in stops the run
    // instead of putting its contents in a bulletin.
    if (sources.confdesc.uninitialised)
        stopFatalConfiguration("UNITIALIZED File: CONFDESC.DAT found. Check MAKEWILD.");
    return name;
}

bool isHighlighted(const Configuration& config, int conference) {
    return config.highlightGiven && contains(config.highlight, conference);
}

void writeTrafficSummaryBody(const BulletinSources& sources, const OutputRequest& request,
                             platform::OutputFile& file) {
    const ColourSet& colours = request.colours;
    const ScanResults& results = sources.results;

    LineBuffer buffer;
    // Without a clear-screen line the summary begins with a blank one.
    if (!request.cls) stageLine(buffer, " ");
    stageNameBox(colours, sources.config.bbsName, buffer);
    stageLine(buffer, " ");
    stageLine(buffer, std::string(colours.body) +
                          "                      NETWORK ECHO MAIL TRANSFER SUMMARY ");
    stageLine(buffer, " ");
    // The table also takes the file because it may flush partway through; the box and title staged
    // above go out ahead of it.
    appendTransferTable(sources, colours, buffer, file);
    stageLine(buffer, " ");
    stageLine(buffer, std::string(colours.rule) + repeated(205, 78));
    stageLine(buffer, dateHeading(colours, results.columnDate));
    stageLine(buffer, columnHeading(colours));
    stageLine(buffer, std::string(colours.rule) + repeated(196, 78));

    // A row for each conference with traffic, made in the buffer itself.
    const auto& rows = results.traffic.rows;
    // The index is itself the conference number, so rows come out in ascending order and rows[5]
    // is printed as conference 5.
    for (std::size_t c = 0; c < rows.size(); ++c) {
        if (hasTraffic(rows[c])) {
            // The row is appended straight to the buffer's text, so stagedLineEnd has to close it
            // before another line is staged.
            appendConferenceRow(sources, colours, static_cast<int>(c), rows[c], lineText(buffer));
            stagedLineEnd(buffer);
        }
        flushWhenFull(buffer, file);
    }

    // One rule serves both optional rows, and it is left out when neither was seen, so the closing
    // rule follows the conferences directly.
    if (results.autoResponseSeen || results.forwardedSeen)
        stageLine(buffer, std::string(colours.rule) + repeated(196, 78));
    if (results.autoResponseSeen)
        stageLine(buffer, countRow(colours, "Automated Information Responses  ",
                                   results.autoResponseCounts));
    if (results.forwardedSeen)
        stageLine(buffer,
                  countRow(colours, "Mail Forwarded to Downline Nodes ", results.forwardedCounts));
    stageLine(buffer, std::string(colours.rule) + repeated(205, 78));
    // The totals are printed as the scan left them, not added up from the rows above.
    stageLine(buffer, totalsRow(colours, results.dailyTotals));
    stageLine(buffer, " ");
    // Writes what is still staged; without it the lines since the last flush would be missing from
    // the file.
    flushLines(buffer, file);
}

}  // namespace kestral::bulletin
