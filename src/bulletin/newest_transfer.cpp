#include <cctype>

#include "bulletin/door_screen.h"
#include "shared/number_value.h"

namespace kestral::bulletin {

namespace {

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The order of a last transfer: yymmddhh as a number, with the century put in
// front when the text starts with a real date, so that a transfer in 2000
// counts as newer than one in 1999 (years 96 to 99 are the 1900s).
double transferOrder(std::string_view lastTransfer) {
    const double value = numberValue(lastTransfer);
    if (lastTransfer.size() < 6) return value;
    for (std::size_t i = 0; i < 6; ++i)
        if (!isDigit(lastTransfer[i])) return value;
    const auto pair = [&](std::size_t at) {
        return (lastTransfer[at] - '0') * 10 + (lastTransfer[at + 1] - '0');
    };
    const int year = pair(0), month = pair(2), day = pair(4);
    if (month < 1 || month > 12 || day < 1 || day > 31) return value;
    return value + (year >= 96 ? 1'900'000'000.0 : 2'000'000'000.0);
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
