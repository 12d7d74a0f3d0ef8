#include <cstdint>

#include "bulletin/door_screen.h"
#include "scan/traffic_table.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::bulletin {

namespace {

// The order of a last transfer: yymmddhh as a number, with the century put in
// front when the text starts with a real date, so that a transfer in 2000
// counts as newer than one in 1999 (years 96 to 99 are the 1900s).
double transferOrder(std::string_view lastTransfer) {
    const double value = numberValue(lastTransfer);
    if (lastTransfer.size() < 6) return value;
    std::int32_t date = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        if (!isDigit(lastTransfer[i])) return value;
        date = date * 10 + (lastTransfer[i] - '0');
    }
    if (!scan::isRealYymmdd(date)) return value;
    return value + (date / 10000 >= 96 ? 1'900'000'000.0 : 2'000'000'000.0);
}

}  // namespace

std::string newestTransfer(const RunContext& ctx) {
    std::string newest = "00000000:00";
    double newestOrder = 0;
    // Minutes are not compared: of two transfers in the same hour the first hub wins.
    for (const HubEntry& hub : ctx.config.hubs) {
        const double order = transferOrder(hub.lastTransfer);
        if (order > newestOrder) {
            newest = hub.lastTransfer;
            newestOrder = order;
        }
    }
    return newest;
}

}  // namespace kestral::bulletin
