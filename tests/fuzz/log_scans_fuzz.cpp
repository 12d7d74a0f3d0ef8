// Fuzz target: one mail tool's log through both passes of a run, as the
// driver makes them: the transfer dates, the column dates made from them, then
// the traffic of those dates. Two hubs of the tool share the log, so the state
// carried from one log to the next is read as well. Then the log's traffic
// once more, by a scan passing over what an index of chunks of a few bytes
// shows to hold no run of the columns' dates, once so with the log read in
// ranges of a few bytes whose lines that hold the scans' texts are listed
// first, and once reading every line: all must find the same dates and count
// the same (a difference is a trap). Built once per file
// of src/scan/tools, the file's name given as KESTRAL_FUZZ_TOOL.
#include "driver/passes/log_passes.h"
#include "fuzz/fuzz_support.h"
#include "platform/dos/text_file.h"
#include "platform/text/line_reader.h"
#include "platform/text/range_feed.h"
#include "scan/hub_scan.h"
#include "scan/mail_tools.h"
#include "scan/traffic_table.h"

#ifndef KESTRAL_FUZZ_TOOL
#error "KESTRAL_FUZZ_TOOL names the mail tool's file"
#endif

namespace {

constexpr std::int32_t kMaxConference = 200;

// The log type of the first row of the mail-tool table that has the file.
kestral::LogType fuzzedLogType() {
    for (const kestral::scan::MailTool& tool : kestral::scan::mailTools())
        if (tool.file == KESTRAL_FUZZ_TOOL) return tool.type;
    __builtin_trap();
}

// A few named conferences, for the scans that find conferences by name.
std::string conferenceNames() {
    const char* names[] = {"Main Board", "Sysop", "Netmail", "FidoNet Chat", "Usenet News"};
    std::string bytes;
    for (const char* name : names) {
        std::string record(600, '\0');
        const std::string_view text(name);
        record[0] = static_cast<char>(text.size());
        record.replace(1, text.size(), text);
        bytes += record;
    }
    return bytes;
}

// The first hub's traffic on the columns of its own four latest dates, its
// log's transfer dates scanned first (with an index of 4-byte chunks when
// skipping), as the run scans them.
enum class Skipping { Off, On, OnInRanges };
kestral::ScanResults trafficOf(kestral::RunContext& ctx, Skipping skipping,
                               std::size_t rangeBytes) {
    using namespace kestral;
    ScanResults& results = ctx.results;
    struct ClosedAtEnd {
        platform::LineReader reader;
        ~ClosedAtEnd() { platform::closeLines(reader); }
    } opened;
    platform::LineReader& log = opened.reader;
    platform::openText(ctx.host.drives, ctx.config.hubs[0].logFileName, log);
    if (skipping != Skipping::Off)
        platform::buildLogIndex(log, scan::runMarksOf(ctx.config.hubs[0]), 2);
    if (skipping == Skipping::OnInRanges) {
        // No helper: the reader reads each range itself, the same way.
        platform::FeedSizes sizes;
        sizes.rangeBytes = rangeBytes;
        sizes.feedFrom = 0;
        sizes.start = platform::FeedSizes::Start::AtOnce;
        log.feedBoard = platform::openFeedBoard(sizes);
    }
    scan::scanTransferDates(forScan(ctx), ctx.config.hubs[0], log);
    platform::setAsideLines(log);
    for (std::size_t c = 0; c < 4; ++c)
        results.columnDate[c] = scan::columnDateFirstForm(results.latestDates[c]);
    results.firstLog = scan::everyFirstLog();
    if (skipping != Skipping::Off) platform::skipByLogIndex(log);
    if (platform::rewindLines(log) != 0) __builtin_trap();
    scan::scanTraffic(forScan(ctx), ctx.config.hubs[0], log);
    return results;
}

void expectSameTraffic(const kestral::ScanResults& a, const kestral::ScanResults& b) {
    if (a.latestDates != b.latestDates) __builtin_trap();
    for (std::size_t row = 0; row < a.traffic.rows.size(); ++row)
        for (std::size_t c = 0; c < 4; ++c)
            if (a.traffic.rows[row][c].in != b.traffic.rows[row][c].in ||
                a.traffic.rows[row][c].out != b.traffic.rows[row][c].out)
                __builtin_trap();
    for (std::size_t c = 0; c < 4; ++c)
        if (a.dailyTotals[c].in != b.dailyTotals[c].in ||
            a.dailyTotals[c].out != b.dailyTotals[c].out ||
            a.autoResponseCounts[c] != b.autoResponseCounts[c] ||
            a.forwardedCounts[c] != b.forwardedCounts[c])
            __builtin_trap();
    if (a.currentConference.value != b.currentConference.value ||
        a.column.value != b.column.value || !(a.firstLog == b.firstLog))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestral;
    static const bool namesWritten = [] {
        fuzz::writeScratch("WC/CONFDESC.DAT", conferenceNames());
        return true;
    }();
    (void)namesWritten;
    fuzz::writeScratch("WC/HUB.LOG", fuzz::asText(data, size));

    RunContext ctx;
    fuzz::prepareContext(ctx);
    ctx.makewild.packageVersion = 4;
    ctx.makewild.maxFileAreas = 50;
    ctx.makewild.maxConference = kMaxConference;
    scan::createTrafficTable(ctx.results.traffic, kMaxConference);
    ctx.confdescFileName = "C:\\WC\\CONFDESC.DAT";
    static const LogType type = fuzzedLogType();
    ctx.config.hubs.push_back({"C:\\WC\\HUB.LOG", type, " NET1 ", "First Net", {}, 0, {}});
    ctx.config.hubs.push_back({"C:\\WC\\HUB.LOG", type, " NET2 ", "Second Net", {}, 0, {}});
    try {
        driver::runLogPasses(ctx);
    } catch (const RunStop&) {
    }

    ScanResults results[3];
    int ended = 0;
    for (const Skipping skipping : {Skipping::Off, Skipping::On, Skipping::OnInRanges}) {
        RunContext again;
        fuzz::prepareContext(again);
        again.makewild = ctx.makewild;
        again.confdescFileName = ctx.confdescFileName;
        again.config.hubs = {ctx.config.hubs[0]};
        scan::createTrafficTable(again.results.traffic, kMaxConference);
        try {
            results[static_cast<int>(skipping)] = trafficOf(again, skipping, 1 + size % 61);
        } catch (const RunStop&) {
            ++ended;  // both scans end the same way, or neither does
        }
    }
    if (ended != 0 && ended != 3) __builtin_trap();
    if (ended == 0) {
        expectSameTraffic(results[0], results[1]);
        expectSameTraffic(results[0], results[2]);
    }
    return 0;
}
