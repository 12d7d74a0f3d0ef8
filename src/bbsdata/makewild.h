#pragma once
#include "shared/run_context.h"

namespace kestral::bbsdata {

// Locates MAKEWILD.DAT (WCHOME, the current directory, the PATH), reads its
// limits into ctx.makewild and the starting BBS name into ctx.config, or ends the run.
void readMakewild(RunContext& ctx);

}  // namespace kestral::bbsdata
