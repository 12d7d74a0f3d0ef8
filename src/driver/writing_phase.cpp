// The writing phase: every output line, in configuration order, goes to the
// writer its key names, with a "Writing: " row on the screen while it works.
#include <string>
#include <string_view>

#include "bulletin/door_screen.h"
#include "bulletin/hello_bulletin.h"
#include "bulletin/traffic_summary.h"
#include "console/screen.h"
#include "driver/phases.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {

constexpr int kFirstOutputRow = 13;
constexpr int kColumn = 18;
// Rows taken when the console could not tell the screen's height.
constexpr int kUnknownRows = 24;

// The file name shown for an output line: from the drive letter (the character
// before the first colon) to the first blank after it. A line without a colon
// shows its file name as given after the key.
std::string displayName(std::string_view line) {
    std::string_view rest;
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        rest = line.substr(colon == 0 ? 0 : colon - 1);
        return std::string(rest.substr(0, rest.find(' ', 1)));
    }
    const std::size_t equals = line.find('=');
    rest = trimLeading(equals == std::string_view::npos ? line : line.substr(equals + 1));
    return std::string(rest.substr(0, rest.find(' ')));
}

void writeOutput(RunContext& ctx, const std::string& line) {
    if (line.starts_with("BULLETIN="))
        bulletin::writeTrafficSummary(ctx, line);
    else if (line.starts_with("HELLO="))
        bulletin::writeHelloBulletin(ctx, line);
    else if (line.starts_with("TOMCAT=") || line.starts_with("WCMAIL="))
        bulletin::writeDoorScreen(ctx, line);
}

}  // namespace

void runWritingPhase(RunContext& ctx) {
    ctx.outputRow = kFirstOutputRow;
    int handled = 0;
    for (const OutputSpec& spec : ctx.config.outputs) {
        if (spec.empty() || handled >= ctx.maxOutputs) break;
        ++handled;
        const std::string line = upperAscii(spec);
        const std::string shown = "Writing: " + displayName(line);

        console::setColours(ctx, 15, 0);
        console::showAt(ctx, ctx.outputRow, kColumn, shown);
        writeOutput(ctx, line);
        console::setColours(ctx, 11, 0);
        console::showAt(ctx, ctx.outputRow, kColumn, shown);

        // The console knows the screen's height once it has set a colour.
        const int screenRows = ctx.console.screenRows > 0 ? ctx.console.screenRows : kUnknownRows;
        const int lastRow = screenRows - 4;
        ++ctx.outputRow;
        if (ctx.outputRow > lastRow) {
            console::clearRows(ctx, kFirstOutputRow, lastRow);
            ctx.outputRow = kFirstOutputRow;
        }
    }
}

}  // namespace kestral::driver
