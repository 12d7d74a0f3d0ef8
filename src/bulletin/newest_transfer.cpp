#include "bulletin/newest_transfer.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "shared/dates.h"
#include "shared/number_value.h"
#include "shared/text.h"

namespace kestral::bulletin {

namespace {

// The order of a last transfer: yymmddhh as a number, with the century put in
// front when the text starts with a real date, so that a transfer in 2000
// counts as newer than one in 1999 (years 96 to 99 are the 1900s).
double transferOrder(std::string_view lastTransfer) {
    const double value = numberValue(lastTransfer);
    const std::optional<std::int32_t> date = leadingYymmdd(lastTransfer);
    if (!date) return value;
    // The century in front of yymmddhh: 19 or 20 times 10^8.
    return value + (fullYear(*date / 10000) / 100) * 100'000'000.0;
}

}  // namespace

std::string newestTransfer(const std::vector<HubEntry>& hubs) {
    std::string newest = "00000000:00";
    double newestOrder = 0;
    // Minutes are not compared: of two transfers in the same hour the first hub wins.
    for (const HubEntry& hub : hubs) {
        const double order = transferOrder(hub.lastTransfer);
        if (order > newestOrder) {
            newest = hub.lastTransfer;
            newestOrder = order;
        }
    }
    return newest;
}

}  // namespace kestral::bulletin
