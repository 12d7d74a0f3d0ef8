/*
 * Ends an output by writing the requested codes, pause before enter, and completing the file only
 * after them.
 */
#include "bulletin/finish_output.h"

namespace kestral::bulletin {

void finishOutput(const OutputRequest& request, platform::OutputFile& file) {
    if (request.pause) platform::writeOutputLine(file, "@PAUSE@");
    if (request.enter) platform::writeOutputLine(file, "@ENTER@");
    platform::completeOutput(file);
}

}  // namespace kestral::bulletin
