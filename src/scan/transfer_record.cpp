/*
 * Builds a yymmdd date from a log line, reads on through a run until the hub's id turns up, and
 * then files the date and overwrites the hub's lastTransfer.
 */
#include "scan/transfer_record.h"

#include "scan/log_text.h"
#include "scan/mail_tools.h"
#include "scan/traffic_log.h"
#include "scan/traffic_table.h"
#include "shared/text.h"

namespace kestral::scan {

void recordTransfer(const ScanContext& ctx, HubEntry& hub, std::string_view date,
                    std::string_view time) {
    // Any tool's kept text, not only this hub's tool's: a text still unknown
    // means the scan ahead may differ from the scan in turn.
    const ScanState& state = ctx.scanState;
    for (const MailTool& tool : mailTools())
        for (std::string ScanState::*text : {tool.keptTexts.date, tool.keptTexts.time})
            if (text != nullptr && state.*text == kUnknownKeptText)
                ctx.scanState.unknownTextUsed = true;
    recordTransferDate(ctx, date);
    // Set even when the date was not a real yymmdd and so not filed; the last call wins, not the
    // latest date.
    hub.lastTransfer.assign(date);
    hub.lastTransfer.append(time);
}

std::string pickDate(std::string_view text, std::size_t yearAt, std::size_t monthAt,
                     std::size_t dayAt) {
    std::string date;
    // With positions 7, 1 and 4, "04/15/96" gives "960415".
    date.append(mid(text, yearAt, 2));
    date.append(mid(text, monthAt, 2));
    date.append(mid(text, dayAt, 2));
    return date;
}

void recordIfHubInRun(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log,
                      platform::LineFilter& inRun, std::string_view stopText, std::string_view date,
                      std::string_view time) {
    std::string_view line;
    while (nextLogLineWith(log, inRun, line)) {
        // Tested before the hub's id, so a stop line naming the hub records nothing; inRun must
        // let both kinds of line through.
        if (beginsWith(line, stopText)) return;
        if (contains(line, hub.hubId)) {
            recordTransfer(ctx, hub, date, time);
            return;
        }
    }
}

}  // namespace kestral::scan
