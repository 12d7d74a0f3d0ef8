/*
 * Sorts a run's command tail into a request for help, the version, the configuration test or an
 * ordinary run, and builds the help and version texts. Checking a tail for the test and taking the
 * file name out of it rest on the same classification, so the two cannot disagree about what
 * counts as a test. The help is put together from fixed blocks, two of them chosen by the kind of
 * drive letters the host has, and one paragraph wrapped at run time around the names in the
 * mail-tool table. Nothing here prints or keeps state: each function works from its arguments,
 * that table and constants.
 */
#include "driver/run/command_line.h"

#include <array>
#include <span>
#include <string>

#include "scan/mail_tools.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {
// Compared with the tail as typed, unlike the help and version tails: "--CHECK" is taken as a
// configuration file name.
constexpr std::string_view kCheck = "--check";
// Kept in upper case because they are compared with an upper-cased tail; an entry with a small
// letter would never match.
constexpr std::array<std::string_view, 3> kHelpTails = {"-H", "/?", "--HELP"};
constexpr std::array<std::string_view, 2> kVersionTails = {"-V", "--VERSION"};

bool isOneOf(std::string_view upperTail, std::span<const std::string_view> tails) {
    for (std::string_view tail : tails)
        if (upperTail == tail) return true;
    return false;
}
}  // namespace

TailRequest tailRequest(std::string_view commandTail) {
    const std::string upperTail = upperAscii(commandTail);
    if (isOneOf(upperTail, kHelpTails)) return TailRequest::Help;
    if (isOneOf(upperTail, kVersionTails)) return TailRequest::Version;
    if (commandTail == kCheck) return TailRequest::Check;
    // "kestral --check ''" or "--check '  '": no name, as an empty tail of a run.
    if (commandTail.starts_with(std::string(kCheck) + " ") &&
        commandTail.find_first_not_of(' ', kCheck.size()) == std::string_view::npos)
        return TailRequest::Check;
    // The size test comes first because the two index reads rely on it. "--check A" has 9
    // characters, more than 7 + 1, so positions 7 and 8 exist. With two blanks before the name,
    // position 8 is a blank and the whole tail falls through to Run.
    if (commandTail.size() > kCheck.size() + 1 && commandTail.starts_with(kCheck) &&
        commandTail[kCheck.size()] == ' ' && commandTail[kCheck.size() + 1] != ' ')
        return TailRequest::Check;
    return TailRequest::Run;
}

// The result is a view into commandTail, so the caller's text must outlive it. It is also empty
// for a tail that is no test at all; only tailRequest tells the two apart.
std::string_view checkedConfigurationName(std::string_view commandTail) {
    if (tailRequest(commandTail) != TailRequest::Check) return {};
    const std::string_view name = commandTail.substr(kCheck.size());
    // What follows "--check" still has its one blank in front: " MY.CFG" becomes "MY.CFG". Nothing
    // but blanks counts as no name.
    return name.find_first_not_of(' ') == std::string_view::npos ? std::string_view()
                                                                 : name.substr(1);
}

namespace {

// The parts of the help every host shares.
constexpr std::string_view kUsage =
    "Usage: kestral [CONFIGURATION-FILE]\n"
    "       kestral --check [CONFIGURATION-FILE]\n"
    "       kestral --help | -h | /?\n"
    "       kestral --version | -V\n";
// What the program does, around the mail-tool table's names of the tools.
constexpr std::string_view kDoesBeforeTools =
    "Writes the network mail bulletins of a Wildcat! BBS from the logs of its mail tools (";
// Opens with the parenthesis that closes the list of tools, so the names go in with no blank on
// either side.
constexpr std::string_view kDoesAfterTools =
    "): a traffic summary per conference for the four latest transfer dates, a hello screen, "
    "and the Tomcat and wcMAIL welcome screens.";
// Ends with the "Environment:" heading, so a block of variables has to come straight after it.
constexpr std::string_view kArguments =
    "\n"
    "  CONFIGURATION-FILE  default KESTRAL.CFG; looked for as named, in the\n"
    "                      current directory, then along PATH\n"
    "  --check             the configuration test: locates and reads every input\n"
    "                      as a run would, writes nothing, and reports each file\n"
    "                      in DOS and host form, the problems the run would stop\n"
    "                      on and warnings, each with what to fix (these and the\n"
    "                      verdict on standard error too); exit 0 without\n"
    "                      problems, else 1\n"
    "\n"
    "Environment:\n";
constexpr std::string_view kThreads =
    "  KESTRAL_THREADS threads reading the logs, 1 to 64 (unset: the processors,\n"
    "                  at most 8; 1: one hub after the other)\n"
    "\n";

// A host whose drives are mapped onto one tree of folders, run from cron.
constexpr std::string_view kMappedDrives =
    "  KESTRAL_DRIVES  DOS drives as host folders, e.g. \"C=/srv/bbs;D=/mnt/cd\"\n"
    "                  (unset or empty: drive C is /)\n"
    "  WCHOME          the BBS home directory, holding MAKEWILD.DAT and\n"
    "                  CONFDESC.DAT (else the current directory, then PATH)\n"
    "  PATH            searched for KESTRAL.CFG and MAKEWILD.DAT\n"
    "  NO_COLOR        no colours on the terminal\n";
constexpr std::string_view kMappedDrivesRun =
    "On a terminal of 80 x 25 or more that is also its standard input, kestral\n"
    "shows its framed progress screen; otherwise (cron, a pipe) it prints the\n"
    "same messages as plain lines, never waits, and puts the lines of a failed\n"
    "run's end on standard error.\n"
    "\n"
    "Exit status: 0 done; 1 configuration message; 2 error report; 3 file-error\n"
    "report (\"ECode error: ...\"); 129 hung up (SIGHUP); 130 interrupted\n"
    "(SIGINT); 131 quit (SIGQUIT); 143 terminated (SIGTERM). After a report\n"
    "caused by a file, standard error names it in DOS and host form.\n"
    "See kestral(1) for every message and what to do about it.\n";

// A host with drive letters of its own (Windows), run from a batch file.
constexpr std::string_view kOwnDrives =
    "  KESTRAL_DRIVES  only to move a drive letter elsewhere, e.g. \"C=D:\\BBS\" or\n"
    "                  \"C=\\\\server\\bbs\" (unset: every letter is the drive of\n"
    "                  that letter)\n"
    "  WCHOME          the BBS home directory, e.g. C:\\WC, holding MAKEWILD.DAT\n"
    "                  and CONFDESC.DAT (else the current directory, then PATH)\n"
    "  PATH            searched for KESTRAL.CFG and MAKEWILD.DAT\n"
    "  NO_COLOR        no colours in the console window\n";
// Has no 129 or 131, which the text for mapped drives lists; the other exit statuses stand in
// both, so a change to one of those must be made twice.
constexpr std::string_view kOwnDrivesRun =
    "In a console window of 80 x 25 or more kestral shows its framed progress\n"
    "screen; redirected (the nightly batch file, Task Scheduler) it prints the\n"
    "same messages as plain lines, never waits, and puts the lines of a failed\n"
    "run's end on standard error. In the nightly batch file, after the mail run:\n"
    "\n"
    "  CD /D C:\\WC\n"
    "  C:\\WC\\KESTRAL.EXE > C:\\WC\\KESTRAL.LOG 2>&1\n"
    "\n"
    "Exit status (ERRORLEVEL): 0 done; 1 configuration message; 2 error report;\n"
    "3 file-error report (\"ECode error: ...\"); 130 Ctrl-C or Ctrl-Break; 143\n"
    "the console window closed, a log-off or a shutdown. After a report caused\n"
    "by a file, standard error names it in DOS and Windows form.\n"
    "See KESTRAL.TXT, beside KESTRAL.EXE, for every message and what to do\n"
    "about it.\n";

// The words of a text in lines of at most width characters, each ended by "\n".
std::string filled(std::string_view text, std::size_t width) {
    std::string lines, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        // The 1 is the blank before the word. At width 76, a line of 70 characters still takes a
        // word of 5 but sends one of 6 to the next line. The test for an empty line keeps a word
        // longer than the width from putting out a blank line first; it is not split.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        // After the last word this lies one past the end of the text, which ends the loop.
        start = end + 1;
    }
    // The loop puts out a line only when the next word does not fit, so the last one is still
    // waiting here. An empty text gives no line at all.
    if (!line.empty()) lines += line + "\n";
    return lines;
}

std::string whatItDoes() {
    std::string text(kDoesBeforeTools);
    // Empty for the first tool, so the list does not start with a comma.
    std::string_view separator;
    for (const scan::MailTool& tool : scan::mailTools()) {
        text += separator;
        text += tool.name;
        separator = ", ";
    }
    text += kDoesAfterTools;
    // Wrapped only once the names are in, as their lengths decide where the lines break. The other
    // blocks carry their own line breaks and indents, and do not pass through here.
    return filled(text, 76);
}

}  // namespace

std::string helpText(platform::DriveLetters host) {
    const bool ownDrives = host == platform::DriveLetters::HostsOwn;
    std::string text(kUsage);
    text += whatItDoes();
    text += kArguments;
    text += ownDrives ? kOwnDrives : kMappedDrives;
    // Closes the list of variables for both hosts; its trailing empty line sets off the block on
    // running the program.
    text += kThreads;
    text += ownDrives ? kOwnDrivesRun : kMappedDrivesRun;
    return text;
}

std::string versionLine(std::string_view versionText) {
    return "kestral " + std::string(versionText) + "\n";
}

}  // namespace kestral::driver
