#pragma once
// A BBS whose two wcECHO hubs' logs grow by a day each night, and the night's
// run of the built program on it with the run's date fixed to that night's
// morning. Header-only, for the tests of the traffic history.
#include <cstdint>
#include <string>
#include <vector>

#include "shared/traffic_history.h"
#include "support/bbs_tree.h"

namespace kestral::testsupport {

// The first night's date; night n is that many days later.
inline constexpr std::int32_t kFirstNight = 20261121;

inline std::int32_t dateOfNight(int night) {
    return dateOfDay(dayNumber(kFirstNight) + night);
}

struct NightlyHub {
    std::string folder;   // "ECHOA"
    std::string network;  // NETNAME=
    std::vector<int> conferences;
};

inline const std::vector<NightlyHub>& nightlyHubs() {
    static const std::vector<NightlyHub> hubs = {
        {"ECHOA", "FidoNet Echoes", {2, 3, 4, 5}},
        {"ECHOB", "RelayNet, \"RIME\"", {6, 7, 8}},
    };
    return hubs;
}

inline const std::vector<std::string>& nightlyConferenceNames() {
    static const std::vector<std::string> names = {"Main Board",  "Sysop",          "Fido Chat",
                                                   "Fido Sysops", "Fido Ham Radio", "Fido Cooking",
                                                   "RIME Common", "RIME Trivia",    "RIME Caf\x82"};
    return names;
}

// The messages a conference received and sent on a night: a weekly rhythm,
// every conference busy each night.
inline std::int64_t importedOn(int night, int conference) {
    return (night * 7 + conference * 5) % 17 + (night % 7 == 5 ? 25 : 3);
}
inline std::int64_t exportedOn(int night, int conference) {
    return (night * 3 + conference) % 6;
}

inline std::string mmddyy(std::int32_t date) {
    const auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    return two(date / 100 % 100) + "/" + two(date % 100) + "/" + two(date / 10000 % 100);
}

inline std::string rightAligned(std::int64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// One night's import and export runs of a hub, as wcECHO logs them.
inline std::string nightOfLog(const NightlyHub& hub, int night) {
    const std::string date = mmddyy(dateOfNight(night));
    const auto& names = nightlyConferenceNames();
    std::vector<std::string> lines{"wcECHO v4.10 starting (IMPORT) " + date + " 04:33:00"};
    for (int c : hub.conferences)
        lines.push_back("   - Imported " + rightAligned(importedOn(night, c), 5) + " msgs into " +
                        rightAligned(c, 5) + " (" + names[static_cast<std::size_t>(c)] + ")");
    lines.push_back("wcECHO Ending " + date + " 04:34:40");
    lines.push_back("wcECHO v4.10 starting (EXPORT) " + date + " 04:35:00");
    for (int c : hub.conferences)
        lines.push_back("   - Exported " + rightAligned(exportedOn(night, c), 6) +
                        " msgs from conference " + rightAligned(c, 6));
    lines.push_back("wcECHO Ending " + date + " 04:35:30");
    return dosLines(lines);
}

inline std::string nightlyConfiguration() {
    std::string config =
        "BBSNAME=Night Owl BBS\r\n"
        "BULLETIN=C:\\WC\\DISP\\BULL5.BBS\r\n"
        "HISTORY=C:\\WC\\KESTRAL.HIS\r\n"
        "TREND=C:\\WC\\DISP\\TREND.BBS CLS PAUSE\r\n"
        "TREND=C:\\WC\\DISP\\TREND.TXT\r\n";
    for (const NightlyHub& hub : nightlyHubs())
        config += "LOGFILE=C:\\" + hub.folder +
                  "\\WCECHO.LOG\r\nLOGTYPE=WCECHO\r\nNETNAME=" + hub.network + "\r\n";
    return config;
}

// The tree before its first night: the BBS's files, empty logs.
inline void writeNightlyBbs(const BbsTree& tree) {
    tree.write("WC/MAKEWILD.DAT", makewildBytes({.bbsName = "Night Owl BBS"}));
    tree.write("WC/CONFDESC.DAT", confdescBytes(nightlyConferenceNames(), 735));
    tree.write("WC/KESTRAL.CFG", nightlyConfiguration());
    tree.makeFolder("WC/DISP");
    for (const NightlyHub& hub : nightlyHubs()) tree.write(hub.folder + "/WCECHO.LOG", "");
}

// The mail of a night added to the logs.
inline void addNight(const BbsTree& tree, int night) {
    for (const NightlyHub& hub : nightlyHubs()) {
        const std::string log = hub.folder + "/WCECHO.LOG";
        tree.write(log, tree.read(log) + nightOfLog(hub, night));
    }
}

// The run on the morning after the night.
inline RunOptions nightlyRun(const BbsTree& tree, int night) {
    RunOptions run;
    run.env = tree.environment();
    const std::string morning = isoDate(dateOfNight(night + 1));
    // The morning after the night, in place of the trees' fixed night.
    std::erase_if(run.env,
                  [](const std::string& entry) { return entry.starts_with("KESTRAL_TEST_NOW="); });
    run.env.push_back("KESTRAL_TEST_NOW=" + morning + "T05:10:00+01:00");
    run.cwd = tree.path("WC");
    return run;
}

}  // namespace kestral::testsupport
