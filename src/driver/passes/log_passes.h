#pragma once
// The transfer-date pass, the column dates, the traffic pass.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "driver/run/run_context.h"
#include "shared/run_stop.h"

namespace kestral::driver {

void runLogPasses(RunContext& ctx);

// What the configuration test keeps of one hub in the passes: whether its log
// was found, the four latest transfer dates of its own log, and the stop a
// scan of it ended in (that hub is then left out of what follows).
struct HubPassRecord {
    bool logFound = false;
    std::array<std::int32_t, 4> latestDates{};  // yymmdd, descending, 0 = empty
    std::optional<RunStop> stop;
};
// The same passes, going on past a hub whose scan stops; one record per hub.
void runLogPasses(RunContext& ctx, std::vector<HubPassRecord>& records);

}  // namespace kestral::driver
