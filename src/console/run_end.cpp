#include "console/run_end.h"

namespace kestral::console {

// Placeholder until the error screens are built: only the exit status.
ExitStatus reportStop(RunContext& ctx, const RunStop& stop) {
    (void)ctx;
    switch (stop.kind) {
        case StopKind::FatalConfiguration: return ExitStatus::FatalConfiguration;
        case StopKind::ErrorReport: return ExitStatus::ErrorReport;
        case StopKind::FileErrorReport: return ExitStatus::FileErrorReport;
    }
    return ExitStatus::ErrorReport;
}

void endRun(RunContext& ctx) { (void)ctx; }

}  // namespace kestral::console
