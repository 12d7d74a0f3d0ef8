#pragma once
// What every transfer-date reader does with a transfer it found: the date
// filed among the latest dates and the hub's last transfer set, the date made
// from the pairs of a log's text, and the runs in which the hub appears.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/line_reader.h"
#include "scan/scan_context.h"
#include "shared/configuration.h"

namespace kestral::scan {

// One transfer of the hub: the date is filed and lastTransfer becomes date +
// time. A scan ahead notes when a tool's kept date or time text is still an
// earlier hub's unknown one (the mail-tool table names every tool's texts).
void recordTransfer(const ScanContext& ctx, HubEntry& hub, std::string_view date,
                    std::string_view time);

// The yymmdd date put together from the two-character pairs of a text at the
// 1-based positions of its year, month and day.
std::string pickDate(std::string_view text, std::size_t yearAt, std::size_t monthAt,
                     std::size_t dayAt);

// The lines of a run after its start line, up to the line beginning with
// stopText: the first that names the hub makes the run one of its transfers.
void recordIfHubInRun(const ScanContext& ctx, HubEntry& hub, platform::LineReader& log,
                      platform::LineFilter& inRun, std::string_view stopText, std::string_view date,
                      std::string_view time);

}  // namespace kestral::scan
