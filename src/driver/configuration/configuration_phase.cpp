#include <filesystem>
#include <string>
#include <system_error>

#include "bbsdata/confdesc.h"
#include "console/screen.h"
#include "driver/check/check_report.h"
#include "driver/configuration/configuration_phase.h"
#include "driver/configuration/configuration_reader.h"
#include "platform/dos/binary_file.h"
#include "platform/dos/current_directory.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/file_probe.h"
#include "platform/dos/file_search.h"
#include "platform/dos/host_environment.h"
#include "platform/dos/path_entry_folder.h"
#include "platform/dos/path_search.h"
#include "shared/file_failure.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::driver {

namespace {

constexpr std::string_view kNotInPathMessage =
    "Configuration file: KESTRAL.CFG not in path.  See documentation.";
constexpr std::string_view kReadingText = "Reading configuration file";
constexpr int kPathSearches = 21;
constexpr int kReadingRow = 7;

bool hasSeparator(std::string_view name) {
    return name.find('\\') != std::string_view::npos || name.find('/') != std::string_view::npos;
}

// The drive letter a name begins with ("C:KESTRAL.CFG"), upper case; 0 for none.
char driveLetterOf(std::string_view name) {
    if (name.size() < 2 || name[1] != ':') return 0;
    const char letter = upperAscii(name[0]);
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

// Where a configuration file that was not found was looked for, for the line
// on standard error: "MY.CFG: not in the current directory C:\WC
// (/srv/bbs/WC) nor on PATH C:\DOS;C:\WC", or a name with a path as named.
FileFailure configurationNotFound(const RunContext& ctx, const std::string& name, char namedDrive) {
    if (hasSeparator(name)) return {name, platform::hostNameOf(ctx.host.drives, name), "not found"};
    std::string where = "not in the current directory";
    if (auto location = platform::currentLocation(ctx.host.drives)) {
        // "C:MY.CFG" of another drive than the current one: that drive's root.
        if (namedDrive != 0 && namedDrive != location->drive) {
            const std::string root = std::string(1, namedDrive) + ":\\";
            where += " " + bothForms(root, platform::hostNameOf(ctx.host.drives, root));
        } else {
            where += " " + bothForms(std::string(1, location->drive) + ":\\" + location->directory,
                                     platform::hostWorkingDirectory());
        }
    }
    const auto path = platform::environmentValue("PATH");
    where += path && !path->empty() ? " nor on PATH " + *path : " nor on PATH (not set)";
    return {name, {}, where};
}

// The full name of the configuration file: the name as given when it holds a
// path, else the name in the current directory (when it is there) or in the
// first PATH directory that holds it.
std::string locateConfigurationFile(RunContext& ctx, const std::string& name) {
    std::string directory;
    char drive = 'C';
    ctx.configFoundThrough =
        hasSeparator(name) ? FoundThrough::AsNamed : FoundThrough::CurrentDirectory;
    // "C:KESTRAL.CFG" names the file in the current directory of drive C.
    const char namedDrive = driveLetterOf(name);
    std::string_view bareName = name;
    if (namedDrive != 0) bareName.remove_prefix(2);
    if (platform::countFiles(ctx.host.drives, name) == 1) {
        int driveNumber = 3;
        directory =
            platform::getCurrentDir(ctx.host, namedDrive ? namedDrive - 'A' + 1 : 0, driveNumber);
        if (ctx.host.ecode != platform::ECode::Success) stopWithFileError();
        drive = namedDrive ? namedDrive : static_cast<char>('A' + driveNumber - 1);
    } else {
        bool found = false;
        for (int search = 0; search < kPathSearches && !found; ++search) {
            directory = platform::findOnPath(ctx.host, name);
            found = ctx.host.ecode == platform::ECode::Success;
        }
        if (!found)
            stopFatalConfiguration(kNotInPathMessage, configurationNotFound(ctx, name, namedDrive));
        // A relative PATH entry names a folder below the current directory.
        directory = platform::pathEntryFolder(ctx.host.drives, directory);
        if (!hasSeparator(name)) ctx.configFoundThrough = FoundThrough::Path;
        drive = platform::currentDrive(ctx.host.drives);
    }
    std::string prefix = directoryPrefix(directory, drive);
    // DOS takes "/" for "\" too, so either makes the name a path of its own.
    std::string fullName = hasSeparator(name) ? name : prefix + std::string(bareName);
    if (platform::countFiles(ctx.host.drives, fullName) == 0)
        stopFatalConfiguration(kNotInPathMessage, configurationNotFound(ctx, name, namedDrive));
    return fullName;
}

// The shell hands over host paths ("kestral /srv/bbs/wc/my.cfg", a completed
// tab): a name beginning with "/" that names an existing host entry under a
// mapped drive is taken in its DOS form, as WCHOME is. Any other name, a DOS
// path written with "/" included, stays as written.
std::string dosFormOfHostName(const RunContext& ctx, std::string_view name) {
    if (name.empty() || name[0] != '/') return std::string(name);
    std::error_code ignored;
    std::filesystem::path host(name);
    if (!std::filesystem::exists(host, ignored) || !host.has_filename()) return std::string(name);
    auto folder = platform::dosFormOf(ctx.host.drives, host.parent_path().string());
    if (!folder) return std::string(name);
    if (folder->empty() || folder->back() != '\\') folder->push_back('\\');
    return *folder + host.filename().string();
}

}  // namespace

void locateConfiguration(RunContext& ctx) {
    std::string tail = upperAscii(dosFormOfHostName(ctx, trimBlanks(ctx.commandTail)));
    std::string name = tail.empty() ? std::string(kDefaultConfigurationName) : tail;
    ctx.configFileName = locateConfigurationFile(ctx, name);
}

void requireConfdesc(RunContext& ctx) {
    ctx.confdescFileName = ctx.makewild.homeDirectory + "CONFDESC.DAT";
    if (platform::countFiles(ctx.host.drives, ctx.confdescFileName) == 0)
        stopFatalConfiguration(bbsdata::kConfdescMissingMessage);
    // A CONFDESC.DAT that is there but no file (a FIFO, a folder) is refused
    // now, as MAKEWILD.DAT is, before any log is read: not at the first
    // conference name, nor never on a night without traffic.
    int handle = platform::openFile(ctx.host, ctx.confdescFileName, platform::Access::ReadOnly);
    if (ctx.host.ecode != platform::ECode::Success) stopWithFileError();
    platform::closeFile(ctx.host, handle);
    if (ctx.host.ecode != platform::ECode::Success) stopWithFileError();
    ctx.confdesc = bbsdata::confdescFile(ctx.confdescFileName, ctx.makewild);
}

void locateAndReadConfiguration(RunContext& ctx) {
    locateConfiguration(ctx);
    requireConfdesc(ctx);

    console::showPhase(ctx.console, console::PhaseStage::Active, kReadingRow, kReadingText);
    ctx.config = readConfiguration(ctx.host.drives, ctx.configFileName, ctx.config.bbsName);
    validateHubs(ctx.config.hubs);
    console::pause(ctx.console, 1);
    console::showPhase(ctx.console, console::PhaseStage::Done, kReadingRow, kReadingText);
}

}  // namespace kestral::driver
