#pragma once
// The phases of a run, each in a file of its own.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/run/run_context.h"
#include "shared/run_stop.h"

namespace kestral::driver {

// Finds the configuration file and CONFDESC.DAT, reads and validates the configuration.
void locateAndReadConfiguration(RunContext& ctx);  // driver/configuration/configuration_phase.cpp
// Its first two steps: ctx.configFileName (and how it was found) from the
// command tail; CONFDESC.DAT in the home directory, or the fatal message.
void locateConfiguration(RunContext& ctx);
void requireConfdesc(RunContext& ctx);

// The transfer-date pass, the column dates, the traffic pass.
void runLogPasses(RunContext& ctx);  // driver/passes/log_passes.cpp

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

// Hands every output line to its writer, with the "Writing: " rows.
void runWritingPhase(RunContext& ctx);  // driver/run/writing_phase.cpp
// Its first step: the stop on an output that names one of the run's inputs.
void refuseOutputsOverInputs(RunContext& ctx, const std::vector<std::string>& lines);

}  // namespace kestral::driver
