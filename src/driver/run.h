#pragma once

#include "shared/run_context.h"

namespace kestral::driver {

// The whole run, from MAKEWILD.DAT to the completion message. Ends early only
// by throwing RunStop.
void runKestral(RunContext& ctx);

}  // namespace kestral::driver
