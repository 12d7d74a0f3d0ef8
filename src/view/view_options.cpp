/*
 * Turns the argument list into a command with its options or an error text, and picks plain or
 * ANSI output from those options and the state of the environment. Parsing goes left to right and
 * stops at the first help, version or faulty argument, so the rest is not looked at. Nothing is
 * printed here: main acts on the command first and asks for the terminal style once a bulletin has
 * been read and decoded.
 */
#include "view/view_options.h"

namespace kestral::view {

ViewArguments parseViewArguments(const std::vector<std::string>& args) {
    ViewArguments parsed;
    bool filesOnly = false;
    for (const std::string& arg : args) {
        // After "--" the remaining arguments are file names, so "-- --html" names a file called
        // --html.
        if (!filesOnly && arg == "--") {
            filesOnly = true;
        } else if (!filesOnly && (arg == "--help" || arg == "-h")) {
            parsed.command = ViewCommand::Help;
            return parsed;
        } else if (!filesOnly && arg == "--version") {
            parsed.command = ViewCommand::Version;
            return parsed;
        } else if (!filesOnly && arg == "--html") {
            parsed.options.output = OutputKind::Html;
        } else if (!filesOnly && (arg == "--color" || arg == "--colour")) {
            parsed.options.colour = ColourChoice::Always;
        } else if (!filesOnly && arg.size() > 1 && arg[0] == '-') {
            // The length test in the condition lets a lone "-" pass as the file name that means
            // standard input.
            parsed.command = ViewCommand::UsageError;
            parsed.error = "unknown option " + arg;
            return parsed;
        } else if (parsed.options.file.empty()) {
            parsed.options.file = arg;
        } else {
            parsed.command = ViewCommand::UsageError;
            parsed.error = "one bulletin file at a time";
            return parsed;
        }
    }
    // Also reached when the argument was an empty string, which leaves file empty.
    if (parsed.options.file.empty()) {
        parsed.command = ViewCommand::UsageError;
        parsed.error = "no bulletin file given";
    }
    return parsed;
}

TerminalStyle chooseTerminalStyle(const ViewOptions& options, bool stdoutIsTerminal,
                                  const char* noColor) {
    // Tested first, so --color wins over NO_COLOR.
    if (options.colour == ColourChoice::Always) return TerminalStyle::Ansi;
    bool noColourAsked = noColor != nullptr && noColor[0] != '\0';
    return stdoutIsTerminal && !noColourAsked ? TerminalStyle::Ansi : TerminalStyle::Plain;
}

std::string_view viewHelpText() {
    // A string literal lasts as long as the program, so the view returned stays valid.
    return "Usage: kestral-view [--html | --color] FILE\n"
           "Shows a Wildcat! bulletin file as the BBS's caller sees it.\n"
           "\n"
           "  FILE      the bulletin (.BBS, .RIP or plain text); - reads standard input\n"
           "  --html    write one self-contained HTML page: an 80-column screen in the\n"
           "            BBS's colours\n"
           "  --color   ANSI colours even when standard output is not a terminal\n"
           "  --help    show this text\n"
           "  --version show the version\n"
           "\n"
           "On a terminal the @XY@ colour codes become ANSI colours (X background,\n"
           "Y foreground); with NO_COLOR set, or when standard output is not a\n"
           "terminal, plain text is written. @CLS@ and a form feed clear the screen,\n"
           "@PAUSE@ and @ENTER@ show the caller's prompts, code page 437 becomes\n"
           "Unicode, RIP graphics lines are left out, and any other @-code is shown\n"
           "as written.\n"
           "\n"
           "Exit status: 0 shown, 1 bad command line, 2 the file cannot be read or\n"
           "the output cannot be written.\n";
}

}  // namespace kestral::view
