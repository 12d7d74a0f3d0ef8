#pragma once
// Link health: after the log passes, each hub is looked at for the quiet ways
// a mail link dies (its log not found, a HUBID= that matches nothing in the
// log, no transfer at all, or none for more than STALEDAYS days). The run
// warns of each unhealthy hub at its end; the configuration test lists the
// same lines, and the JSON output carries them.
#include <string>
#include <vector>

#include "driver/run/run_context.h"
#include "shared/link_health.h"

namespace kestral::driver {

// One entry per hub, in hub order, from what the passes left: the hubs' last
// transfers and ctx.missingLogs, against the run's date in ctx.runTime; with
// STALEDAYS=0 every hub counts as healthy. A
// hub whose log holds no transfer of it and whose tool names its hubs has its
// log read once more, to tell a HUBID= that matches nothing.
std::vector<HubHealth> assessLinks(const RunContext& ctx);

// The warnings of the unhealthy hubs, in hub order, as the run's warnings.
void addLinkWarnings(const RunContext& ctx, const std::vector<HubHealth>& health,
                     std::vector<RunWarning>& warnings);

// "12-14-26 02:49" from a last-transfer text yymmddhh:mm; "none" for none.
std::string lastTransferText(const std::string& lastTransfer);

}  // namespace kestral::driver
