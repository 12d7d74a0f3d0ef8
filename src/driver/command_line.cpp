/*
 * Sorts a command tail into a help, version, check or run request, and supplies the fixed texts
 * for help and version. The sorting keeps no state, so the lookup of the name after --check simply
 * repeats it on the same tail, and both agree on what counts as a check. Nothing is printed or
 * opened here: the caller gets a value or a text and acts on it.
 */
#include "driver/command_line.h"

#include <array>
#include <span>
#include <string>

#include "shared/text.h"

namespace kestral::driver {

namespace {
// Compared with the tail as typed, unlike the help and version tails: "--CHECK" matches nothing
// and is taken as a run.
constexpr std::string_view kCheck = "--check";
// Entries must be in upper case, because they are compared with the upper-cased tail; "-H" thus
// covers "-h" as well.
constexpr std::array<std::string_view, 3> kHelpTails = {"-H", "/?", "--HELP"};
constexpr std::array<std::string_view, 2> kVersionTails = {"-V", "--VERSION"};

// The whole tail has to match, so "-h my.cfg" is not a help request and ends as a run.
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
    // The name must follow after exactly one blank: "--check my.cfg" is a check, while
    // "--checkmy.cfg" and a name after two blanks are runs. The size test comes first because it
    // keeps the indexes 7 and 8 used below within the tail.
    if (commandTail.size() > kCheck.size() + 1 && commandTail.starts_with(kCheck) &&
        commandTail[kCheck.size()] == ' ' && commandTail[kCheck.size() + 1] != ' ')
        return TailRequest::Check;
    return TailRequest::Run;
}

// The result is a view into commandTail and is valid only as long as that text. It is empty both
// for a tail that is no check and for a check without a name, so only tailRequest tells these
// apart.
std::string_view checkedConfigurationName(std::string_view commandTail) {
    if (tailRequest(commandTail) != TailRequest::Check) return {};
    const std::string_view name = commandTail.substr(kCheck.size());
    // A bare "--check" leaves nothing here, and substr(1) on an empty view would throw; the test
    // for a non-blank catches that first. Otherwise " my.cfg" loses its one leading blank.
    return name.find_first_not_of(' ') == std::string_view::npos ? std::string_view()
                                                                 : name.substr(1);
}

// The options named here are not tied to the tail tables above, so a change to one needs the same
// change in the other.
std::string_view helpText() {
    return "Usage: kestral [CONFIGURATION-FILE]\n"
           "       kestral --check [CONFIGURATION-FILE]\n"
           "       kestral --help | -h | /?\n"
           "       kestral --version | -V\n"
           "Writes the network mail bulletins of a Wildcat! BBS from the logs of its\n"
           "mail tools (TNET, WILDMail, Platinum Xpress, ViaMail, GOMail, wcUUCP,\n"
           "wcGATE, wcECHO): a traffic summary per conference for the four latest\n"
           "transfer dates, a hello screen, and the Tomcat and wcMAIL welcome screens.\n"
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
           "Environment:\n"
           "  KESTRAL_DRIVES  DOS drives as host folders, e.g. \"C=/srv/bbs;D=/mnt/cd\"\n"
           "                  (unset or empty: drive C is /)\n"
           "  WCHOME          the BBS home directory, holding MAKEWILD.DAT and\n"
           "                  CONFDESC.DAT (else the current directory, then PATH)\n"
           "  PATH            searched for KESTRAL.CFG and MAKEWILD.DAT\n"
           "  NO_COLOR        no colours on the terminal\n"
           "  KESTRAL_THREADS threads reading the logs, 1 to 64 (unset: the processors,\n"
           "                  at most 8; 1: one hub after the other)\n"
           "\n"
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
}

std::string versionLine(std::string_view versionText) {
    return "kestral " + std::string(versionText) + "\n";
}

}  // namespace kestral::driver
