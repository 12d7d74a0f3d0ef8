#pragma once
#include <string>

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
    int highestStoredConference = 0;  // wcUUCP name table, kept for the run
};

}  // namespace kestral::scan
