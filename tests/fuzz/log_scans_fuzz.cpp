// Fuzz target: one mail tool's log through both passes of a run, as the
// driver makes them: the transfer dates, the column dates made from them, then
// the traffic of those dates. Two hubs of the tool share the log, so the state
// carried from one log to the next is read as well. Built once per file of
// src/scan/tools, the file's name given as KESTRAL_FUZZ_TOOL.
#include "driver/passes/log_passes.h"
#include "fuzz/fuzz_support.h"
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
    return 0;
}
