#pragma once
// The framed progress screen and its status rows.
//
// Every operation writes the screen model (console.screen). On a terminal
// the model is drawn through terminfo as it changes; otherwise (cron, a pipe)
// each message is printed as a plain line, its leading and trailing blanks
// removed, and nothing waits or sounds. Plain lines go to standard output
// until an error end begins (beginErrorEnd), to standard error from then on.
#include <string_view>

#include "console/console_state.h"

namespace kestral::console {

// Decides, once, between drawing on the terminal and printing plain lines,
// sizes the screen model, prepares the keyboard and the SIGINT/SIGTERM
// handling. Call it first; operations used before it print plain lines.
void startConsole(ConsoleState& console);

// The display's row count, asked of it (or the fixed count the console was
// given); 24 when it reports fewer than 2 rows.
int displayRows(const ConsoleState& console);

void setColours(ConsoleState& console, int fg, int bg);        // with the adapter's mapping
void setColoursDirect(ConsoleState& console, int fg, int bg);  // as given
void drawFrame(ConsoleState& console);
void showStatus(ConsoleState& console, int row, std::string_view text);
// A centred line that only asks the person at the screen to wait or to press
// a key: drawn like showStatus, never printed as a plain line, since nobody
// waits in plain mode.
void showRequest(ConsoleState& console, int row, std::string_view text);
// Text at a row and column, no centring (the "Writing: " lines). The screen
// shows it up to column 78, inside the frame; a plain line holds it whole.
void showAt(ConsoleState& console, int row, int column, std::string_view text);
// From here on the messages are those of an error end: plain mode prints them
// on standard error.
void beginErrorEnd(ConsoleState& console);
void clearRows(ConsoleState& console, int top, int bottom);

// A phase's status text: in the active colours (15 on 0) while the phase
// runs, redrawn in the done colours (11 on 0) when it ends.
enum class PhaseStage { Active, Done };
void showPhase(ConsoleState& console, PhaseStage stage, int row, std::string_view text);
// The same at a row and column, no centring.
void showPhaseAt(ConsoleState& console, PhaseStage stage, int row, int column,
                 std::string_view text);
void pause(ConsoleState& console, double seconds);
void playTone(ConsoleState& console, int frequency, int ticks);

}  // namespace kestral::console
