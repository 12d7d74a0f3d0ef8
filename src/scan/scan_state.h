#pragma once
#include <string>
#include <vector>

namespace kestral::scan {

// State the scanners keep for the whole run, never reset between logs.
struct ScanState {
    std::string tnetDate, tnetTime;
    std::string wcuucpDate, wcuucpTime;
    std::string wcgateDate, wcgateTime;
    bool wildmailVersionChecked = false;
    bool gomailVersionChecked = false;
    std::string platinumVersionText;
    bool platinumNewFormat = false;
    // wcUUCP: the conference names loaded before each of its logs is read,
    // and the highest stored entry of any load, kept for the run.
    std::vector<std::string> wcuucpNames;
    int highestStoredConference = 0;
};

}  // namespace kestral::scan
