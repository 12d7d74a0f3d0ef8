/*
 * Turns the command line of kestral-view into one ViewArguments value, from which the terminal
 * style then follows, and holds the help text. The parser walks the arguments once from left to
 * right and returns early on help, version or an error it meets on the way. Whether the options
 * fit together is judged after the walk, so their order does not matter for that. Nothing is
 * printed or opened here.
 */
#include "view/view_options.h"

#include <optional>

namespace kestral::view {

namespace {

// The most days a trend page draws: ten years.
constexpr int kMostDays = 3660;

// Accepts digits alone, so "+7" and "7d" are refused while "030" gives 30. The length is checked
// first: four digits reach 9999 at most, so the int cannot overflow before the range check.
std::optional<int> daysValue(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int days = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        days = days * 10 + (c - '0');
    }
    if (days < 1 || days > kMostDays) return std::nullopt;
    return days;
}

}  // namespace

// The first argument that ends the walk decides: "--help --bad" gives Help, "--bad --help" a usage
// error. --html and --trend set the same field, so the later of the two counts.
ViewArguments parseViewArguments(const std::vector<std::string>& args) {
    ViewArguments parsed;
    bool filesOnly = false;
    bool daysGiven = false;
    auto usageError = [&](std::string error) {
        parsed.command = ViewCommand::UsageError;
        parsed.error = std::move(error);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!filesOnly && (arg == "--days" || arg.starts_with("--days="))) {
            std::string value;
            if (arg == "--days") {
                if (i + 1 >= args.size()) return usageError("--days needs a number of days");
                // The next argument is the value whatever it looks like: "--days --trend" takes
                // "--trend" as the number and is refused. Advancing i keeps the value from being
                // read again as the file.
                value = args[++i];
            } else {
                value = arg.substr(7);
            }
            const auto days = daysValue(value);
            if (!days)
                return usageError("--days takes 1 to " + std::to_string(kMostDays) + ", not " +
                                  value);
            parsed.options.days = *days;
            daysGiven = true;
        } else if (!filesOnly && arg == "--trend") {
            parsed.options.output = OutputKind::TrendPage;
        } else if (!filesOnly && arg == "--") {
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
            parsed.command = ViewCommand::UsageError;
            parsed.error = "unknown option " + arg;
            return parsed;
        } else if (parsed.options.file.empty()) {
            // A lone "-" gets here as a file, because the option test above asks for more than one
            // character.
            parsed.options.file = arg;
        } else {
            parsed.command = ViewCommand::UsageError;
            parsed.error = "one bulletin file at a time";
            return parsed;
        }
    }
    if (parsed.options.file.empty())
        return usageError(parsed.options.output == OutputKind::TrendPage
                              ? "no history file given"
                              : "no bulletin file given");
    // The flag is needed because options.days holds 30 by default and cannot tell "--days 30" from
    // no option at all.
    if (daysGiven && parsed.options.output != OutputKind::TrendPage)
        return usageError("--days goes with --trend");
    if (parsed.options.output == OutputKind::TrendPage &&
        parsed.options.colour == ColourChoice::Always)
        return usageError("--color does not go with --trend");
    return parsed;
}

TerminalStyle chooseTerminalStyle(const ViewOptions& options, bool stdoutIsTerminal,
                                  platform::ColourWish wish) {
    // The explicit choice is tested first, so --color gives ANSI even in a pipe with NO_COLOR set.
    if (options.colour == ColourChoice::Always) return TerminalStyle::Ansi;
    return stdoutIsTerminal && wish == platform::ColourWish::Colours ? TerminalStyle::Ansi
                                                                     : TerminalStyle::Plain;
}

// The view points at a string literal and so stays valid for the whole run. The default of 30 is
// written out in the text and has to change together with ViewOptions::days.
std::string_view viewHelpText() {
    return "Usage: kestral-view [--html | --color] FILE\n"
           "       kestral-view --trend HISTORY [--days N]\n"
           "Shows a Wildcat! bulletin file as the BBS's caller sees it, or draws\n"
           "kestral's traffic history as a page for the sysop.\n"
           "\n"
           "  FILE      the bulletin (.BBS, .RIP or plain text); - reads standard input\n"
           "  --html    write one self-contained HTML page: an 80-column screen in the\n"
           "            BBS's colours\n"
           "  --color   ANSI colours even when standard output is not a terminal\n"
           "  --trend   read HISTORY (kestral's HISTORY= file) and write one\n"
           "            self-contained HTML page: a chart of in and out per day for\n"
           "            each network, the totals, the busiest conferences\n"
           "  --days N  the days the page draws, up to the history's newest date\n"
           "            (default 30)\n"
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
