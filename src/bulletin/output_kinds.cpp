/*
 * Turns an upper-cased configuration line into an output file by way of one table that pairs each
 * key with a shortest length and a body writer. A line is matched to its table entry, parsed into
 * a request, then written to a file in the caller's batch. Bulletins get RIP text, a clear-screen
 * line and closing codes around the body; data files skip all of these. Each file is completed on
 * its own, and putting the batch in place is a separate, last step.
 */
#include "bulletin/output_kinds.h"

#include <array>

#include "bulletin/door_screen.h"
#include "bulletin/hello_bulletin.h"
#include "bulletin/history_merge.h"
#include "bulletin/night_json.h"
#include "bulletin/rip_companion.h"
#include "bulletin/traffic_summary.h"
#include "bulletin/trend_bulletin.h"

namespace kestral::bulletin {

namespace {

// Minimum lengths count the key too: BULLETIN= has 9 characters, so a summary line needs two more
// to reach 11, while JSON= has 5 and needs three to reach 8.
constexpr std::array kOutputKinds{
    OutputKind{kTrafficSummaryKey, "summary", 11, writeTrafficSummaryBody},
    OutputKind{"HELLO=", "hello", 10, writeHelloBulletinBody},
    OutputKind{"TOMCAT=", "Tomcat", 10, writeTomcatScreenBody},
    OutputKind{"WCMAIL=", "wcMAIL", 10, writeWcmailScreenBody},
    OutputKind{"TREND=", "trend", 10, writeTrendBody},
    OutputKind{"JSON=", "JSON", 8, writeNightJsonBody, OutputForm::Data},
    OutputKind{kHistoryKey, "history", 12, writeHistoryBody, OutputForm::Data},
};

// The closing codes "@PAUSE@" and "@ENTER@" as asked for (in plain text too),
// then the file is complete on disk, waiting to be put in place.
void finishOutput(const OutputRequest& request, platform::OutputFile& file) {
    if (request.pause) platform::writeOutputLine(file, "@PAUSE@");
    if (request.enter) platform::writeOutputLine(file, "@ENTER@");
    platform::completeOutput(file);
}

}  // namespace

std::span<const OutputKind> outputKinds() {
    return kOutputKinds;
}

const OutputKind* outputKindOf(std::string_view line) {
    for (const OutputKind& kind : kOutputKinds)
        if (line.starts_with(kind.key)) return &kind;
    return nullptr;
}

std::optional<OutputRequest> outputRequestOf(std::string_view line) {
    const OutputKind* kind = outputKindOf(line);
    if (kind == nullptr) return std::nullopt;
    return prepareOutput(line, kind->key.size(), kind->minimumLength);
}

void writeOutput(const BulletinSources& sources, const OutputSpec& line,
                 platform::OutputBatch& batch) {
    const OutputKind* kind = outputKindOf(line);
    if (kind == nullptr) return;
    const std::optional<OutputRequest> request =
        prepareOutput(line, kind->key.size(), kind->minimumLength);
    if (!request) return;

    // The batch gains a file only after both checks have passed, so a skipped line leaves no entry
    // behind.
    platform::OutputFile& file = platform::addOutput(batch);
    platform::createOutput(sources.host.drives, file, request->fileName);
    if (kind->form == OutputForm::Data) {
        kind->body(sources, *request, file);
        platform::completeOutput(file);
        return;
    }
    // The RIP text comes ahead of even the clear-screen line, because it belongs at the very start
    // of the file.
    copyRipCompanion(sources, *request, file);
    if (request->cls) platform::writeOutputLine(file, request->colours.clearScreen);
    kind->body(sources, *request, file);
    finishOutput(*request, file);
}

void writeOutput(const BulletinSources& sources, const OutputSpec& line) {
    platform::OutputBatch batch;
    writeOutput(sources, line, batch);
    platform::putInPlace(batch);
}

}  // namespace kestral::bulletin
