#pragma once
// How each mail link looked at the end of the log passes, and the warnings
// of the run that a program reading the night wants beside the figures.
#include <optional>
#include <string>

namespace kestral {

// The first cause that applies, in this order.
enum class LinkState {
    Healthy,
    LogMissing,  // the log was not found: none of the hub's traffic is counted
    NoBlock,     // the log has lines, but the hub's HUBID matches none of them
    NoTransfer,  // the log holds no transfer of the hub
    Stale,       // the last transfer is more than STALEDAYS days before the run's date
};

struct HubHealth {
    LinkState state = LinkState::Healthy;
    // Calendar days from the last transfer's date to the run's; nullopt
    // without a transfer that carries a real date.
    std::optional<int> daysSince;
    bool logFound = true;     // the log passes found the hub's log
    std::string logHostName;  // the log's host name, empty on a drive not mapped
    std::string warning;      // "hub 3 (...): ...", without "kestral: "; empty when healthy
};

enum class WarningKind { HeldCount, LinkHealth };

// One warning of the run, as standard error gets it, and the file it is about.
struct RunWarning {
    WarningKind kind = WarningKind::HeldCount;
    std::string file;  // DOS name
    std::string text;  // without "kestral: "
};

}  // namespace kestral
