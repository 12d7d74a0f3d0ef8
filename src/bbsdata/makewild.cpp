#include "bbsdata/makewild.h"

#include <cstdint>
#include <string>

#include "platform/host.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::bbsdata {

namespace {

constexpr std::string_view kFileName = "MAKEWILD.DAT";
constexpr std::int32_t kHeaderBytes = 1280;
constexpr std::string_view kNotFoundMessage = "Unable to locate MAKEWILD.DAT in the DOS path.";

// Where each layout keeps the BBS name and the two limits, and the highest
// value the package allows for them.
struct MakewildLayout {
    int version;
    std::size_t bbsName;
    std::size_t maxFileAreas;
    std::size_t maxConference;
    std::int32_t limit;
};
constexpr MakewildLayout kVersion3{3, 64, 801, 803, 1000};
constexpr MakewildLayout kVersion4{4, 99, 1105, 1107, 32760};

std::int32_t wordAt(const std::string& buffer, std::size_t offset) {
    return static_cast<unsigned char>(buffer[offset]) |
           (static_cast<unsigned char>(buffer[offset + 1]) << 8);
}

bool endsInSeparator(std::string_view path) {
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

// The home directory: WCHOME when MAKEWILD.DAT is there, else the current
// directory, else the directory along the PATH that holds it.
std::string locateHomeDirectory(RunContext& ctx) {
    std::string wchome = platform::wchomeValue(ctx.host.drives);
    if (!wchome.empty()) {
        if (!endsInSeparator(wchome)) wchome += '\\';
        if (platform::countFiles(ctx.host.drives, wchome + std::string(kFileName)) > 0) {
            ctx.makewild.foundThrough = FoundThrough::Wchome;
            return wchome;
        }
    }

    int drive = 3;
    std::string directory = platform::getCurrentDir(ctx.host, 0, drive);
    ctx.makewild.foundThrough = FoundThrough::CurrentDirectory;
    if (platform::countFiles(ctx.host.drives, kFileName) == 0) {
        ctx.makewild.foundThrough = FoundThrough::Path;
        directory = platform::findOnPath(ctx.host, kFileName);
        // The failed search leaves its ECode, so the report ends with it.
        if (ctx.host.ecode != 0) stopWithMessage(kNotFoundMessage);
    }
    char driveLetter = drive >= 1 && drive <= 26 ? static_cast<char>('A' + drive - 1) : 'C';
    std::string home = directoryPrefix(directory, driveLetter);
    if (platform::countFiles(ctx.host.drives, home + std::string(kFileName)) == 0)
        stopWithMessage(kNotFoundMessage);
    return home;
}

// The first 1280 bytes, blanks where the file is shorter.
std::string readHeader(RunContext& ctx, const std::string& fileName) {
    int handle = platform::openFile(ctx.host, fileName, platform::Access::ReadOnly);
    if (ctx.host.ecode != 0) stopWithFileError();
    std::string buffer(kHeaderBytes, ' ');
    platform::readBlock(ctx.host, handle, 0, buffer.data(), kHeaderBytes);
    if (ctx.host.ecode != 0) {
        int failure = ctx.host.ecode;
        platform::closeFile(ctx.host, handle);
        ctx.host.ecode = failure;
        stopWithFileError();
    }
    platform::closeFile(ctx.host, handle);
    if (ctx.host.ecode != 0) stopWithFileError();
    return buffer;
}

}  // namespace

void readMakewild(RunContext& ctx) {
    MakewildInfo& info = ctx.makewild;
    info.homeDirectory = locateHomeDirectory(ctx);
    info.fileName = info.homeDirectory + std::string(kFileName);

    const std::string header = readHeader(ctx, info.fileName);
    const std::string version = countedText(header, 0, 5);
    const MakewildLayout* layout = nullptr;
    if (version.starts_with('4'))
        layout = &kVersion4;
    else if (version.find("3.") != std::string::npos)
        layout = &kVersion3;
    else
        stopWithMessage("Unsupported MAKEWILD version: " + version);

    info.packageVersion = layout->version;
    info.bbsName = countedText(header, layout->bbsName, 30);
    auto limited = [&](std::int32_t value) { return value > layout->limit ? 0 : value; };
    info.maxConference = limited(wordAt(header, layout->maxConference));
    info.maxFileAreas = limited(wordAt(header, layout->maxFileAreas));
    ctx.config.bbsName = info.bbsName;

    if (info.maxConference == 0) stopWithMessage("Unable to determine maximum conference number.");
    if (info.maxFileAreas == 0) stopWithMessage("Unable to determine maximum file areas number.");
}

}  // namespace kestral::bbsdata
