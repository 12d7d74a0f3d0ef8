// DateLog, a mail tool added to the program by this file and one row of the
// mail-tool table: its log is one line a transfer,
// "mm-dd-yy hh:mm conference received sent".
#include "scan/tools/tool_readers.h"

#include "scan/traffic_log.h"
#include "scan/traffic_table.h"
#include "scan/transfer_record.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::scan {

namespace {

// The blank-separated word of the line after the first `skip` words; empty
// when the line has fewer.
std::string_view word(std::string_view line, int skip) {
    std::size_t at = 0;
    for (int i = 0;; ++i) {
        while (at < line.size() && line[at] == ' ') ++at;
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos) end = line.size();
        if (i == skip) return line.substr(at, end - at);
        if (end == line.size()) return {};
        at = end;
    }
}

}  // namespace

// A line dated as one of the columns counts its received and sent messages
// there, in its conference.
void scanDatelogTraffic(const ScanContext& ctx, const HubEntry& /*hub*/,
                        platform::LineReader& log) {
    const ColumnKeys keys = buildColumnKeys(ctx.results.columnDate, DateStyle::Dash);
    std::string_view line;
    while (nextLogLine(log, line)) {
        if (!takeRunColumn(ctx, mid(line, 1, 5), keys)) continue;
        const std::int16_t conference = conferenceValue(word(line, 2));
        ctx.results.currentConference = conference;
        countImported(ctx, ctx.results.column, conference, roundedValue(word(line, 3)));
        countExported(ctx, ctx.results.column, conference, roundedValue(word(line, 4)));
    }
}

// Every line of a date and a time is a transfer.
void scanDatelogTransferDates(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log) {
    std::string_view line;
    while (nextLogLine(log, line))
        if (line.size() >= 14) recordTransfer(ctx, hub, pickDate(line, 7, 1, 4), mid(line, 10, 5));
}

}  // namespace kestral::scan
