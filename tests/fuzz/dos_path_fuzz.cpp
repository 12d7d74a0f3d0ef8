// Fuzz target: DOS path texts turned into host paths. The input holds three
// lines: a KESTRAL_DRIVES value (only parsed), a PATH value searched for
// MAKEWILD.DAT, and a DOS path resolved, counted and searched on a small tree
// where C is the scratch tree and D its folder WC/LOGS, then taken as WCHOME.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_search.h"
#include "platform/dos/path_entry_folder.h"
#include "platform/dos/path_search.h"

namespace {

// A resolved path of a drive never leaves that drive's folder.
void checkInsideDrive(const kestral::RunContext& ctx, const kestral::platform::HostPath& resolved) {
    if (resolved.fault != kestral::platform::PathFault::None) return;
    for (const std::string& root : ctx.host.drives.hostRoot) {
        if (root.empty()) continue;
        if (resolved.path.compare(0, root.size(), root) == 0) return;
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestral;
    static const bool treeMade = [] {
        fuzz::writeScratch("WC/MAKEWILD.DAT", "x");
        fuzz::writeScratch("WC/Logs/Net1.log", "x");
        fuzz::writeScratch("WC/Logs/NET1.LOG", "x");
        fuzz::writeScratch("WC/sub dir/a.b.c", "x");
        return true;
    }();
    (void)treeMade;

    std::string_view input = fuzz::asText(data, size);
    const std::string drives(fuzz::takeLine(input));
    const std::string path(fuzz::takeLine(input));
    const std::string_view dosPath = input;

    // The drive map as an operator may write it: only parsed.
    ::setenv("KESTRAL_DRIVES", drives.c_str(), 1);
    platform::driveMapFromEnvironment();
    ::setenv("KESTRAL_DRIVES", ("C=" + fuzz::scratchRoot().string()).c_str(), 1);

    RunContext ctx;
    fuzz::prepareContext(ctx);
    ctx.host.drives.hostRoot['D' - 'A'] = (fuzz::scratchRoot() / "WC" / "Logs").string();

    ::setenv("PATH", path.c_str(), 1);
    platform::findOnPath(ctx.host, "MAKEWILD.DAT");
    ::unsetenv("PATH");

    checkInsideDrive(ctx, platform::resolveExisting(ctx.host.drives, dosPath));
    checkInsideDrive(ctx, platform::resolveForCreate(ctx.host.drives, dosPath));
    // A folder the run may not enter ends the run: a proper end here too.
    try {
        platform::countFiles(ctx.host.drives, dosPath);
        platform::countFiles(ctx.host.drives, "C:\\WC\\" + std::string(dosPath));
    } catch (const RunStop&) {
    }
    platform::findFirst(ctx.host, dosPath, platform::EntryKinds::FilesOnly);
    platform::pathEntryFolder(ctx.host.drives, dosPath);
    platform::dosFormOf(ctx.host.drives, dosPath);

    // The same text as the BBS home an operator set in WCHOME.
    ::setenv("WCHOME", std::string(dosPath).c_str(), 1);
    platform::wchomeValue(ctx.host.drives);
    ::setenv("WCHOME", "C:\\WC", 1);
    return 0;
}
