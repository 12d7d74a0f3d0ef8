#include "bbsdata/confdesc.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/dos/binary_file.h"
#include "platform/dos/file_search.h"
#include "platform/dos/host_state.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::bbsdata {

namespace {

constexpr std::size_t kMaxNameLength = 25;
constexpr std::string_view kReadingContext = "ERROR reading CONFDESC.DAT";

// step: what the report is to say was being done, when it is worth saying.
void stopOnFileError(const platform::HostState& host, std::string_view step = {}) {
    if (host.ecode != platform::ECode::Success) stopWithFileError(step);
}

// How much of the file one read brings in for the lookups that follow.
constexpr std::int32_t kWindowBytes = 64 * 1024;

// The start of a record a name is read from: its length byte and the longest name.
constexpr std::size_t kNameBytes = 1 + kMaxNameLength;

// Reads the start of record n into the buffer (the part a name is read from);
// bytes past the end of the file stay blanks.
void readRecord(ConfdescState& state, platform::HostState& host, int conference,
                std::string_view step) {
    std::fill(state.record.begin(), state.record.end(), ' ');
    const std::int32_t position = static_cast<std::int32_t>(conference) * state.recordSize;
    const std::int32_t windowEnd = state.windowStart + state.windowLength;
    const bool inWindow = !state.window.empty() && position > state.lastPosition &&
                          position >= state.windowStart &&
                          (position + state.recordSize <= windowEnd || state.windowAtEnd);
    state.lastPosition = position;
    if (!inWindow) {
        if (position == 0) {
            // readBlock reads at the current position when given 0; fileSize puts it back at 0.
            platform::fileSize(host, state.handle);
            stopOnFileError(host, step);
        }
        const std::int32_t want = std::max(kWindowBytes, state.recordSize);
        state.window.resize(static_cast<std::size_t>(want));
        state.windowStart = position;
        state.windowLength =
            platform::readBlock(host, state.handle, position, state.window.data(), want);
        stopOnFileError(host, step);
        state.windowAtEnd = state.windowLength < want;
    }
    const std::int32_t offset = position - state.windowStart;
    const std::int32_t have = std::clamp(state.windowStart + state.windowLength - position, 0,
                                         static_cast<std::int32_t>(state.record.size()));
    // A record wholly beyond the end of the file may begin past the window's
    // bytes, where no pointer may be formed: it takes none of them.
    if (have > 0) std::copy_n(state.window.data() + offset, have, state.record.data());
}

}  // namespace

int conferenceRecordSize(int packageVersion, int maxFileAreas) {
    if (packageVersion == 3) return 600;
    // 728 bytes plus one per started group of 8 file areas (INT rounds down).
    int groups = maxFileAreas - 1;
    groups = groups >= 0 ? groups / 8 : -((-groups + 7) / 8);
    return groups + 729;
}

ConfdescState confdescFile(std::string fileName, const MakewildInfo& makewild) {
    ConfdescState file;
    file.fileName = std::move(fileName);
    file.recordSize = conferenceRecordSize(makewild.packageVersion, makewild.maxFileAreas);
    return file;
}

std::string conferenceName(ConfdescState& state, platform::HostState& host, int conference) {
    return std::string(conferenceNameOf(state, host, conference));
}

std::string_view conferenceNameOf(ConfdescState& state, platform::HostState& host, int conference) {
    // The first lookup opens the file; a failure on the way names that step.
    const std::string_view step = state.opened ? std::string_view() : kReadingContext;
    try {
        if (!state.opened) {
            platform::findFirst(host, state.fileName);
            stopOnFileError(host, step);
            // The program never writes CONFDESC.DAT, so it is opened for reading only.
            state.handle = platform::openFile(host, state.fileName, platform::Access::ReadOnly);
            stopOnFileError(host, step);
            state.opened = true;
            state.record.assign(std::min(static_cast<std::size_t>(state.recordSize), kNameBytes),
                                ' ');
            readRecord(state, host, 0, step);
            if (state.record[0] == '\0' && conference == 0) {
                state.uninitialised = true;
                return {};
            }
        }
        readRecord(state, host, conference, step);
    } catch (const std::exception& failure) {
        if (step.empty()) throw;
        throw RunStop{StopKind::ErrorReport, errorNumberOfException(failure), std::string(step)};
    }
    // A length byte, then that many characters of the name; none for a length
    // of 0 or beyond the longest name.
    const std::size_t length = static_cast<unsigned char>(state.record[0]);
    if (length == 0 || length > kMaxNameLength) return {};
    return std::string_view(state.record.data() + 1, length);
}

void closeConferenceFile(ConfdescState& state, platform::HostState& host) {
    if (state.handle == 0) return;
    platform::closeFile(host, state.handle);
    stopOnFileError(host);
    state.handle = 0;
    state.opened = false;
}

ConferenceNames loadConferenceNames(platform::HostState& host, std::string_view fileName,
                                    const MakewildInfo& makewild) {
    if (platform::countFiles(host.drives, fileName) == 0)
        stopFatalConfiguration(kConfdescMissingMessage);
    int handle = platform::openFile(host, fileName, platform::Access::ReadOnly);
    stopOnFileError(host);

    ConferenceNames loaded;
    loaded.names.resize(
        static_cast<std::size_t>(std::max<std::int32_t>(makewild.maxConference, 0)) + 1);
    std::vector<std::string>& table = loaded.names;
    const std::int32_t maxConference = makewild.maxConference;
    // The records are as long as the lookups take them: a version 4 file's
    // records are longer than a version 3 file's, by the number of file areas.
    const std::int32_t recordSize =
        conferenceRecordSize(makewild.packageVersion, makewild.maxFileAreas);
    // Whole records are read many at a time, one block after another from the
    // start of the file just opened, to its end: a part of a record at the end
    // is no record.
    const std::int32_t perBlock = std::max<std::int32_t>(1, kWindowBytes / recordSize);
    std::vector<char> block(static_cast<std::size_t>(perBlock) * recordSize);
    for (std::int32_t first = 0;; first += perBlock) {
        // Positions stay within the 32 bits a block read takes.
        const std::int64_t position = static_cast<std::int64_t>(first) * recordSize;
        const std::int64_t room = std::numeric_limits<std::int32_t>::max() - position;
        const std::int32_t records =
            static_cast<std::int32_t>(std::min<std::int64_t>(perBlock, room / recordSize));
        if (records <= 0) break;
        const std::int32_t want = records * recordSize;
        const std::int32_t got = platform::readBlock(
            host, handle, static_cast<std::int32_t>(position), block.data(), want);
        stopOnFileError(host);
        for (std::int32_t k = 0; k < got / recordSize; ++k) {
            const std::int32_t i = first + k;
            if (i > maxConference || i >= static_cast<std::int32_t>(table.size())) continue;
            const std::string_view record(block.data() + static_cast<std::size_t>(k) * recordSize,
                                          static_cast<std::size_t>(recordSize));
            std::string name = countedText(record, 0, kMaxNameLength);
            if (const auto nul = name.find('\0'); nul != std::string::npos) name.resize(nul);
            table[static_cast<std::size_t>(i)] = std::move(name);
            loaded.highestStored = std::max(loaded.highestStored, static_cast<int>(i));
        }
        if (got < want) break;
    }

    platform::closeFile(host, handle);
    stopOnFileError(host);
    return loaded;
}

}  // namespace kestral::bbsdata
