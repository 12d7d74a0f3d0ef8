/*
 * Turns the night's counts into history records and merges them with an older history by date.
 * nightRecords makes a list sorted by date, and mergeHistory walks it alongside the old file's
 * lines, handing each resulting line to a sink; writeHistoryBody supplies a sink that writes to
 * the output. The old lines are passed on as they are read, so a long history is not gathered in
 * memory here. Damaged lines keep their place and are counted for a warning.
 */
#include "bulletin/history_merge.h"

#include <algorithm>
#include <limits>

#include "bbsdata/confdesc.h"
#include "bulletin/output_kinds.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_probe.h"
#include "platform/dos/host_state.h"
#include "platform/dos/text_file.h"
#include "platform/text/line_reader.h"
#include "shared/cp437.h"
#include "shared/dates.h"
#include "shared/run_stop.h"
#include "shared/text.h"

namespace kestral::bulletin {

namespace {

// How many damaged lines a warning names by number.
constexpr std::size_t kNamedDamagedLines = 10;

// The name a hub goes by in the history: its network name, or for a hub
// whose name comes from a description file its hub ID, else its log's name.
std::string hubName(const HubEntry& hub) {
    if (!hub.networkName.empty() && hub.networkName[0] != '@') return hub.networkName;
    const std::string_view id = trimBlanks(hub.hubId);
    return std::string(id.empty() ? std::string_view(hub.logFileName) : id);
}

// The list stops at kNamedDamagedLines numbers while the count goes on, and damagedLinesWarning
// reports the difference as "and 2 more".
void noteDamaged(DamagedLines& damaged, std::int64_t lineNumber) {
    ++damaged.count;
    if (damaged.first.size() < kNamedDamagedLines) damaged.first.push_back(lineNumber);
}

void noteRecord(HistoryFindings& findings, const HistoryRecord& record) {
    ++findings.records;
    // 0 stands for no date yet; without that test no real date would ever be below it and
    // firstDate would stay 0. Taking the lowest and highest also copes with a history whose
    // records are out of order.
    if (findings.firstDate == 0 || record.date < findings.firstDate)
        findings.firstDate = record.date;
    findings.lastDate = std::max(findings.lastDate, record.date);
}

}  // namespace

std::vector<HistoryRecord> nightRecords(const BulletinSources& sources,
                                        NightConferences conferences) {
    const ScanResults& results = sources.results;
    // The dated columns, oldest first.
    std::vector<std::pair<std::int32_t, std::size_t>> columns;
    // Columns without a date are skipped. The others are sorted by yyyymmdd, because as plain
    // yymmdd numbers 1 January 2000 (101) would come before 31 December 1999 (991231). The index u
    // travels with the date, so the totals can still be found after the sort.
    for (std::size_t u = 0; u < results.latestDates.size(); ++u)
        if (results.latestDates[u] != 0)
            columns.emplace_back(centuryOrdered(results.latestDates[u]), u);
    std::sort(columns.begin(), columns.end());

    std::vector<HistoryRecord> records;
    for (const auto& [date, u] : columns) {
        const DailyTotal& total = results.dailyTotals[u];
        records.push_back(HistoryRecord{date, HistoryKind::Total, "", "", total.in, total.out});
        const auto& hubs = sources.config.hubs;
        for (std::size_t h = 0; h < hubs.size(); ++h) {
            // A hub without counted totals still gets a record, with zeros, so every date lists
            // all configured hubs.
            const DailyTotal own =
                h < results.hubTotals.size() ? results.hubTotals[h][u] : DailyTotal{};
            records.push_back(HistoryRecord{date, HistoryKind::Hub, hubs[h].logFileName,
                                            cp437TextUtf8(hubName(hubs[h])), own.in, own.out});
        }
        if (conferences == NightConferences::Left) continue;
        const auto& rows = results.traffic.rows;
        for (std::size_t c = 0; c < rows.size(); ++c) {
            const TrafficCell& cell = rows[c][u];
            // Added in 64 bits, since two counts of 2,000,000,000 make 4,000,000,000, more than 32
            // signed bits hold. A conference without traffic gets no record.
            if (static_cast<std::int64_t>(cell.in) + cell.out <= 0) continue;
            const std::string name =
                bbsdata::conferenceName(sources.confdesc, sources.host, static_cast<int>(c));
            // Reached only when a conference with traffic needs its name, so a night without any
            // does not end the run here.
            if (sources.confdesc.uninitialised)
                stopFatalConfiguration("UNITIALIZED File: CONFDESC.DAT found. Check MAKEWILD.");
            records.push_back(HistoryRecord{date, HistoryKind::Conference, std::to_string(c),
                                            cp437TextUtf8(trimBlanks(name)), cell.in, cell.out});
        }
    }
    return records;
}

HistoryFindings mergeHistory(const platform::DriveMap& drives, std::string_view historyName,
                             const std::vector<HistoryRecord>& night, const HistorySink& sink) {
    HistoryFindings findings;
    // Records before this index have gone to the sink; it only moves forward, so each night record
    // is passed on once.
    std::size_t next = 0;
    // The night's records of every date before the given one go out first.
    auto nightBefore = [&](std::int32_t date) {
        for (; next < night.size() && night[next].date < date; ++next) {
            noteRecord(findings, night[next]);
            sink(historyLine(night[next]), &night[next]);
        }
    };
    // The night's dates, a handful: the history's records of these are replaced.
    std::vector<std::int32_t> nightDates;
    // Comparing with the last date alone is enough to drop duplicates because the night's records
    // are sorted by date.
    for (const HistoryRecord& record : night)
        if (nightDates.empty() || nightDates.back() != record.date)
            nightDates.push_back(record.date);
    auto countedTonight = [&](std::int32_t date) {
        return std::find(nightDates.begin(), nightDates.end(), date) != nightDates.end();
    };

    sink(kHistoryHeader, nullptr);
    // Only a file that does not exist counts as an empty history. Any other fault goes on to
    // openText, so that an unreachable history is not quietly replaced by the night's records
    // alone.
    if (!historyName.empty() &&
        platform::resolveExisting(drives, historyName).fault != platform::PathFault::NoSuchFile) {
        platform::LineReader reader;
        platform::openText(drives, historyName, reader);
        findings.found = true;
        std::int32_t lastDate = 0;  // of the last record read
        HistoryRecord read;
        std::string_view line;
        for (std::int64_t number = 1; platform::nextLine(reader, line); ++number) {
            // The header has already gone to the sink above, so the file's own one is dropped to
            // avoid a second.
            if (number == 1 && line == kHistoryHeader) continue;
            // read is filled anew for each line, so a sink that wants to keep a record after its
            // call has to copy it.
            const HistoryRecord* record = readHistoryLine(line, read) ? &read : nullptr;
            if (!record) {
                // Kept where it stood: after the records of the date before it.
                if (lastDate != 0) nightBefore(lastDate + 1);
                noteDamaged(findings.damaged, number);
                sink(line, nullptr);
                continue;
            }
            // Set for a record that is about to be replaced as well, so that a damaged line after
            // it follows that date's new records.
            lastDate = record->date;
            nightBefore(record->date);
            // The night counted this date again: its own records stand instead.
            if (countedTonight(record->date)) continue;
            noteRecord(findings, *record);
            sink(line, record);
        }
        // The loop also ends when reading fails. Without this check the lines read so far would
        // pass for the whole history and the rest would be lost from the merged one.
        const int failure = reader.readErrno;
        if (failure != 0) {
            platform::closeLines(reader);
            platform::stopWithReadFailure(reader);
        }
        platform::closeLines(reader);
    }
    // The bound lies above any yyyymmdd date, so all remaining night records go out; with no old
    // history, this is where all of them do.
    nightBefore(std::numeric_limits<std::int32_t>::max());
    return findings;
}

// Returns the first matching line that outputRequestOf accepts and passes over those it does not.
// The line is put in capitals first, so the key matches in either case.
std::optional<std::string> historyFileOf(const Configuration& config) {
    for (const OutputSpec& spec : config.outputs) {
        const std::string line = upperAscii(spec);
        if (!line.starts_with(kHistoryKey)) continue;
        if (const auto request = outputRequestOf(line)) return request->fileName;
    }
    return std::nullopt;
}

std::string damagedLinesWarning(const std::string& bothNames, const DamagedLines& damaged) {
    std::string numbers;
    for (std::int64_t number : damaged.first)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
    if (damaged.count > static_cast<std::int64_t>(damaged.first.size()))
        numbers += " and " +
                   std::to_string(damaged.count - static_cast<std::int64_t>(damaged.first.size())) +
                   " more";
    const std::string lines = damaged.count == 1 ? "line " : "lines ";
    return bothNames + ": " + lines + numbers + " cannot be read; kept as " +
           (damaged.count == 1 ? "it is" : "they are");
}

void writeHistoryBody(const BulletinSources& sources, const OutputRequest& request,
                      platform::OutputFile& file) {
    const std::vector<HistoryRecord> night = nightRecords(sources, NightConferences::Counted);
    // The old history is read under the very name the output is meant for, which relies on the new
    // file being put in place only after it is complete.
    const HistoryFindings findings = mergeHistory(sources.host.drives, request.fileName, night,
                                                  [&](std::string_view line, const HistoryRecord*) {
                                                      platform::writeOutputLine(file, line);
                                                  });
    // Without a warnings list the damaged lines are still kept, just not reported. The host's name
    // is added in brackets only when one is found.
    if (findings.damaged.count > 0 && sources.warnings != nullptr) {
        const std::string host = platform::hostNameOf(sources.host.drives, request.fileName);
        sources.warnings->push_back(
            "kestral: " + damagedLinesWarning(host.empty() ? request.fileName
                                                           : request.fileName + " (" + host + ")",
                                              findings.damaged));
    }
}

}  // namespace kestral::bulletin
