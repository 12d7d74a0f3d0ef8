#pragma once
#include <cstddef>

#include "shared/run_context.h"

namespace kestral::scan {

// The configuration entry of the hub being scanned (ctx.currentHub, 1-based).
inline HubEntry& currentHubEntry(RunContext& ctx) {
    return ctx.config.hubs.at(static_cast<std::size_t>(ctx.currentHub - 1));
}

}  // namespace kestral::scan
