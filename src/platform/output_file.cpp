// Bulletin files written whole or not at all: the part every host shares.
#include "platform/output_file.h"

#include <utility>

#include "platform/dos/dos_path.h"
#include "platform/dos/error_codes.h"
#include "platform/dos/file_failure.h"
#include "platform/dos/host_state.h"
#include "platform/pending_temporary.h"
#include "platform/processes.h"
#include "shared/run_stop.h"

namespace kestral::platform {

namespace {

// Pending bytes are handed to the system in pieces of about this size.
constexpr std::size_t kWriteChunk = 64 * 1024;

}  // namespace

void createOutput(const DriveMap& drives, OutputFile& file, std::string_view dosName) {
    discardOutput(file);
    // An empty name, or one no DOS program could open, is a bad file name (64).
    const HostPath target = resolveForCreate(drives, dosName);
    if (target.fault != PathFault::None)
        stopWithFileFailure(errorNumberOfFault(target.fault),
                            failureOfPath(drives, dosName, target));
    file.dosName = std::string(dosName);
    openTemporaryFor(file, target.path);
}

void commitOutput(OutputFile& file) {
    completeOutput(file);
    placeOutput(file);
}

OutputFile& addOutput(OutputBatch& batch) {
    batch.files.push_back(std::make_unique<OutputFile>());
    return *batch.files.back();
}

void placeOutput(OutputFile& file) {
    completeOutput(file);
    if (file.temporaryPath.empty()) return;
    syncOutput(file);
    renameOutput(file);
    syncFoldersOf({file.targetPath});
}

// Every file on the disk before the first rename, so that no rename puts a
// file in place whose bytes a power cut could still lose; a folder is synced
// once, after the last rename into it, however many outputs it holds.
void putInPlace(OutputBatch& batch) {
    for (const std::unique_ptr<OutputFile>& file : batch.files) completeOutput(*file);
    for (const std::unique_ptr<OutputFile>& file : batch.files)
        if (!file->temporaryPath.empty()) syncOutput(*file);
    std::vector<std::string> targets;
    for (const std::unique_ptr<OutputFile>& file : batch.files) {
        if (file->temporaryPath.empty()) continue;
        renameOutput(*file);
        targets.push_back(file->targetPath);
    }
    syncFoldersOf(targets);
    batch.files.clear();
}

std::string baseNameOf(const std::string& hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

std::string_view refusalDetail(int err) {
    return err == kReadOnlyTarget ? " (the file is marked read-only)" : std::string_view();
}

OutputFile::~OutputFile() {
    discardOutput(*this);
}

void writePending(OutputFile& file) {
    writeHostBytes(file, file.pending.data(), file.pending.size());
    file.pending.clear();
}

// The file stays open, the mark of a live run, until it is put in place.
void completeOutput(OutputFile& file) {
    if (file.file == kNoHostFile || file.complete) return;
    writePending(file);
    std::string().swap(file.pending);  // a complete file holds no buffer while others are written
    file.complete = true;
    // On the disk's way while the night's other outputs are written.
    startWritingToDisk(file.file);
}

void syncOutput(OutputFile& file) {
    if (file.file == kNoHostFile || file.onDisk) return;
    if (const int err = syncToDisk(file.file); err != 0) failOutput(file, err);
    file.onDisk = true;
}

void stopOnRefusedTarget(const OutputFile& file, const std::string& hostPath, int err) {
    stopWithFileFailure(errorNumberOfErrno(err),
                        failureOfError(file.dosName, hostPath, err, refusalDetail(err)));
}

void makeTemporary(OutputFile& file, const std::string& folderPrefix, std::string_view name) {
    for (int attempt = 0;; ++attempt) {
        std::string candidate = folderPrefix + temporaryNameFor(name, currentProcessId(), attempt);
        // Made and registered for removal as one step: an interrupt between
        // the two would leave the file behind.
        holdInterrupts();
        HostFile made = kNoHostFile;
        const int err = createTemporary(candidate, made);
        if (err == 0) {
            file.file = made;
            file.temporaryPath = std::move(candidate);
            file.pendingSlot = addPendingTemporary(file.temporaryPath.c_str());
        }
        releaseInterrupts();
        if (err == 0) return;
        if (err != EEXIST || attempt >= 100) failOutput(file, err);
    }
}

void forgetTemporary(OutputFile& file) {
    dropPendingTemporary(file.pendingSlot);
    file.pendingSlot = -1;
    file.temporaryPath.clear();
}

void failOutput(OutputFile& file, int err) {
    FileFailure failure = failureOfError(file.dosName, file.targetPath, err);
    discardOutput(file);
    stopWithFileFailure(errorNumberOfErrno(err), std::move(failure));
}

std::string temporaryNameFor(std::string_view bulletinName, long processId, int attempt) {
    const std::string tail =
        ".kestral-" + std::to_string(processId) + "-" + std::to_string(attempt);
    const std::size_t room = kLongestFileName - 1 - tail.size();
    return "." + std::string(bulletinName.substr(0, room)) + tail;
}

long processOfTemporary(std::string_view entryName, std::string_view bulletinName) {
    constexpr std::string_view kMark = ".kestral-";
    if (entryName.size() < 2 || entryName[0] != '.') return 0;
    // From the end: "-" and the attempt's digits, then the process id's.
    auto digitsBefore = [&](std::size_t end) {
        std::size_t start = end;
        while (start > 0 && entryName[start - 1] >= '0' && entryName[start - 1] <= '9') --start;
        return start;
    };
    const std::size_t attemptAt = digitsBefore(entryName.size());
    if (attemptAt == entryName.size() || attemptAt == 0 || entryName[attemptAt - 1] != '-')
        return 0;
    const std::size_t processAt = digitsBefore(attemptAt - 1);
    if (processAt == attemptAt - 1 || processAt < kMark.size() + 1) return 0;
    if (entryName.substr(processAt - kMark.size(), kMark.size()) != kMark) return 0;
    const std::string_view stem = entryName.substr(1, processAt - kMark.size() - 1);
    // The stem is the bulletin's name, or its start where the name was cut.
    const bool ours = stem == bulletinName || (entryName.size() == kLongestFileName &&
                                               bulletinName.substr(0, stem.size()) == stem);
    if (!ours || attemptAt - processAt > 10) return 0;
    return std::stol(std::string(entryName.substr(processAt, attemptAt - 1 - processAt)));
}

void writeOutputLine(OutputFile& file, std::string_view line) {
    file.pending.append(line);
    file.pending.append("\r\n");
    if (file.pending.size() >= kWriteChunk) writePending(file);
}

void writeOutputBytes(OutputFile& file, std::string_view bytes) {
    file.pending.append(bytes);
    if (file.pending.size() >= kWriteChunk) writePending(file);
}

}  // namespace kestral::platform
