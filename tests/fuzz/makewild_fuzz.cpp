// Fuzz target: MAKEWILD.DAT of any length and content, found through WCHOME.
#include "bbsdata/makewild.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestral;
    fuzz::writeScratch("WC/MAKEWILD.DAT", fuzz::asText(data, size));

    RunContext ctx;
    fuzz::prepareContext(ctx);
    try {
        ctx.makewild = bbsdata::readMakewild(ctx.host);
    } catch (const RunStop&) {
    }
    return 0;
}
