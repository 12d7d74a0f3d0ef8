#pragma once
// The framed progress screen and its status rows.
#include <string_view>

#include "shared/run_context.h"

namespace kestral::console {

// Decides, once, between drawing on the terminal and printing plain lines.
void startConsole(RunContext& ctx);

void setColours(RunContext& ctx, int fg, int bg);        // with the adapter's mapping
void setColoursDirect(RunContext& ctx, int fg, int bg);  // as given
void drawFrame(RunContext& ctx);
void showStatus(RunContext& ctx, int row, std::string_view text);
// Text at a row and column, no centring (the "Writing: " lines).
void showAt(RunContext& ctx, int row, int column, std::string_view text);
void clearRows(RunContext& ctx, int top, int bottom);
void pause(RunContext& ctx, double seconds);
void playTone(RunContext& ctx, int frequency, int ticks);

}  // namespace kestral::console
