#pragma once
// The command line of kestral-view.
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/host_environment.h"
#include "view/terminal_output.h"

namespace kestral::view {

enum class OutputKind {
    Terminal,
    Html,
    TrendPage,  // --trend: the file is a traffic history, drawn as an HTML page
};
enum class ColourChoice {
    Auto,    // ANSI colours when stdout is a terminal and NO_COLOR is unset or empty
    Always,  // --color: ANSI colours whatever stdout is (for a pager such as less -R)
};

struct ViewOptions {
    OutputKind output = OutputKind::Terminal;
    ColourChoice colour = ColourChoice::Auto;
    std::string file;  // "-" reads standard input
    int days = 30;     // --days: the days of the trend page
};

enum class ViewCommand { Show, Help, Version, UsageError };

struct ViewArguments {
    ViewCommand command = ViewCommand::Show;
    ViewOptions options;
    std::string error;  // for UsageError
};

ViewArguments parseViewArguments(const std::vector<std::string>& args);

// The terminal style for the options, given whether stdout is a terminal and
// whether the user asks for no colours.
TerminalStyle chooseTerminalStyle(const ViewOptions& options, bool stdoutIsTerminal,
                                  platform::ColourWish wish);

std::string_view viewHelpText();

}  // namespace kestral::view
