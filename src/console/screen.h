#pragma once
// The framed progress screen and its status rows.
//
// Every operation writes the screen model (ctx.console.screen). On a terminal
// the model is drawn through terminfo as it changes; otherwise (cron, a pipe)
// each message is printed as a plain line, its leading and trailing blanks
// removed, and nothing waits or sounds. Plain lines go to standard output
// until an error end begins (beginErrorEnd), to standard error from then on.
#include <string_view>

#include "shared/run_context.h"

namespace kestral::console {

// Decides, once, between drawing on the terminal and printing plain lines,
// sizes the screen model, prepares the keyboard and the SIGINT/SIGTERM
// handling. Call it first; operations used before it print plain lines.
void startConsole(RunContext& ctx);

// The display's row count, asked of it (or the fixed count the console was
// given); 24 when it reports fewer than 2 rows.
int displayRows(const RunContext& ctx);

void setColours(RunContext& ctx, int fg, int bg);        // with the adapter's mapping
void setColoursDirect(RunContext& ctx, int fg, int bg);  // as given
void drawFrame(RunContext& ctx);
void showStatus(RunContext& ctx, int row, std::string_view text);
// A centred line that only asks the person at the screen to wait or to press
// a key: drawn like showStatus, never printed as a plain line, since nobody
// waits in plain mode.
void showRequest(RunContext& ctx, int row, std::string_view text);
// Text at a row and column, no centring (the "Writing: " lines). The screen
// shows it up to column 78, inside the frame; a plain line holds it whole.
void showAt(RunContext& ctx, int row, int column, std::string_view text);
// From here on the messages are those of an error end: plain mode prints them
// on standard error.
void beginErrorEnd(RunContext& ctx);
void clearRows(RunContext& ctx, int top, int bottom);
void pause(RunContext& ctx, double seconds);
void playTone(RunContext& ctx, int frequency, int ticks);

}  // namespace kestral::console
