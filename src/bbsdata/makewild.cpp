/*
 * Finds the folder that holds MAKEWILD.DAT and turns the start of that file into the package's
 * version, BBS name and two limits. The folder search settles the path, one read then fills a
 * buffer of fixed size, and the version text at its front chooses the layout that gives the
 * offsets of the other fields. File calls report failure through the ecode of the shared host
 * state, so it has to be tested before a later call changes it. Trouble ends the run instead of
 * returning a half-filled result.
 */
#include "bbsdata/makewild.h"

#include "bbsdata/makewild_layout.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/dos/binary_file.h"
#include "platform/dos/current_directory.h"
#include "platform/dos/file_probe.h"
#include "platform/dos/file_search.h"
#include "platform/dos/host_state.h"
#include "platform/dos/path_entry_folder.h"
#include "platform/dos/path_search.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::bbsdata {

namespace {

constexpr std::string_view kFileName = "MAKEWILD.DAT";
constexpr auto kHeaderBytes = static_cast<std::int32_t>(kMakewildHeaderBytes);
constexpr std::string_view kNotFoundMessage = "Unable to locate MAKEWILD.DAT in the DOS path.";

// Low byte first: the bytes F4 01 give 244 + 256 = 500. The casts keep bytes from 80 hex up from
// turning negative, so the result lies in 0 to 65535. The caller must see that offset + 1 is
// inside the buffer.
std::int32_t wordAt(const std::string& buffer, std::size_t offset) {
    return static_cast<unsigned char>(buffer[offset]) |
           (static_cast<unsigned char>(buffer[offset + 1]) << 8);
}

bool endsInSeparator(std::string_view path) {
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

// The home directory: WCHOME when MAKEWILD.DAT is there, else the current
// directory, else the directory along the PATH that holds it.
std::string locateHomeDirectory(platform::HostState& host, FoundThrough& how) {
    std::string wchome = platform::wchomeValue(host.drives);
    if (!wchome.empty()) {
        if (!endsInSeparator(wchome)) wchome += '\\';
        // Set before the test; if the file is not there, the steps below overwrite it.
        how = FoundThrough::Wchome;
        if (platform::countFiles(host.drives, wchome + std::string(kFileName)) > 0) return wchome;
    }

    // Drives count from 1 for A, so 3 is C.
    int drive = 3;
    std::string directory = platform::getCurrentDir(host, 0, drive);
    how = FoundThrough::CurrentDirectory;
    if (platform::countFiles(host.drives, kFileName) == 0) {
        how = FoundThrough::Path;
        directory = platform::findOnPath(host, kFileName);
        // The failed search leaves its ECode, so the report ends with it.
        if (host.ecode != platform::ECode::Success) stopWithMessage(kNotFoundMessage);
        // A relative PATH entry names a folder below the current directory.
        directory = platform::pathEntryFolder(host.drives, directory);
    }
    // A drive number outside 1 to 26 has no letter and falls back to C.
    char driveLetter = drive >= 1 && drive <= 26 ? static_cast<char>('A' + drive - 1) : 'C';
    std::string home = directoryPrefix(directory, driveLetter);
    // Probes once more with the finished prefix, because that text, not the directory it was built
    // from, is what the file is opened with.
    if (platform::countFiles(host.drives, home + std::string(kFileName)) == 0)
        stopWithMessage(kNotFoundMessage);
    return home;
}

// The first 1280 bytes, blanks where the file is shorter.
std::string readHeader(platform::HostState& host, const std::string& fileName) {
    int handle = platform::openFile(host, fileName, platform::Access::ReadOnly);
    if (host.ecode != platform::ECode::Success) stopWithFileError();
    // The buffer has its full length however short the file is, so the layouts' offsets, the
    // highest being 1107, can be read without a length check.
    std::string buffer(kHeaderBytes, ' ');
    platform::readBlock(host, handle, 0, buffer.data(), kHeaderBytes);
    if (host.ecode != platform::ECode::Success) {
        // Closing may set ecode anew, so the read's error is saved and put back for the report to
        // be about the read.
        const platform::ECode failure = host.ecode;
        platform::closeFile(host, handle);
        host.ecode = failure;
        stopWithFileError();
    }
    platform::closeFile(host, handle);
    if (host.ecode != platform::ECode::Success) stopWithFileError();
    return buffer;
}

// What the file holds that the run cannot take: the message, the file named.
[[noreturn]] void refuseMakewild(const platform::HostState& host, const std::string& fileName,
                                 const std::string& message, std::string reason) {
    stopWithMessageAbout(message, FileFailure{fileName, platform::hostNameOf(host.drives, fileName),
                                              std::move(reason)});
}

}  // namespace

MakewildInfo readMakewild(platform::HostState& host) {
    MakewildInfo info;
    info.homeDirectory = locateHomeDirectory(host, info.foundThrough);
    info.fileName = info.homeDirectory + std::string(kFileName);

    const std::string header = readHeader(host, info.fileName);
    const std::string version = countedText(header, kMakewildVersionAt, kMakewildVersionLength);
    // Not null after the choice below, since the last branch does not return.
    const MakewildLayout* layout = nullptr;
    if (version.starts_with('4'))
        layout = &kMakewildVersion4;
    else if (version.find("3.") != std::string::npos)
        layout = &kMakewildVersion3;
    else
        refuseMakewild(
            host, info.fileName, "Unsupported MAKEWILD version: " + version,
            "its package version is \"" + version + "\", not one of Wildcat! 3.x or 4.x");

    info.packageVersion = layout->version;
    info.bbsName = countedText(header, layout->bbsName, kMakewildNameLength);
    // A value beyond the layout's limit becomes 0, so one test below catches both cases: for
    // version 3, 1000 stays and 1001 turns into 0.
    auto limited = [&](std::int32_t value) { return value > layout->limit ? 0 : value; };
    info.maxConference = limited(wordAt(header, layout->maxConference));
    info.maxFileAreas = limited(wordAt(header, layout->maxFileAreas));

    if (info.maxConference == 0)
        refuseMakewild(
            host, info.fileName, "Unable to determine maximum conference number.",
            "its highest conference number is 0 or beyond " + std::to_string(layout->limit));
    if (info.maxFileAreas == 0)
        refuseMakewild(host, info.fileName, "Unable to determine maximum file areas number.",
                       "its number of file areas is 0 or beyond " + std::to_string(layout->limit));
    return info;
}

}  // namespace kestral::bbsdata
