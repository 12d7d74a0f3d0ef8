#pragma once
#include <string>
#include <string_view>

#include "scan/log_text.h"
#include "shared/text.h"

namespace kestral::scan {

// A TNET log names the hub of the runs that follow on a "Hub name:" line. The
// name (from the 11th character on, upper-cased, blanks trimmed) is kept with
// one blank on each side, the form hub ids are held in, into a reused buffer.
inline void takeTnetHubName(std::string& hubName, std::string_view line) {
    std::string_view name = trimBlanks(from(line, 11));
    hubName.assign(1, ' ');
    for (char c : name) hubName += upperAscii(c);
    hubName += ' ';
}

}  // namespace kestral::scan
