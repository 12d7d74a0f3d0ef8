// Fuzz target: KESTRAL.RIP copied in front of a RIP bulletin.
#include "bulletin/rip_companion.h"
#include "fuzz/fuzz_support.h"

// The output is created before the copy because copyRipCompanion is handed that open file. A
// RunStop from either call is an expected end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestral;
    fuzz::writeScratch("WC/KESTRAL.RIP", fuzz::asText(data, size));

    RunContext ctx;
    fuzz::prepareContext(ctx);
    bulletin::OutputRequest request;
    request.fileName = "C:\\WC\\HELLO.RIP";
    platform::OutputFile file;
    try {
        platform::createOutput(ctx.host.drives, file, request.fileName);
        bulletin::copyRipCompanion(forBulletins(ctx), request, file);
    } catch (const RunStop&) {
    }
    // Outside the try, so it runs after a finished copy and after a RunStop alike.
    platform::discardOutput(file);
    return 0;
}
