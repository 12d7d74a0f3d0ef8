// Fuzz target: CONFDESC.DAT read whole into the name table, as the wcUUCP
// scan does. The input starts with the maximum conference number (16-bit,
// up to 998); the rest is the file.
#include <vector>

#include "bbsdata/confdesc.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestral;
    std::string_view input = fuzz::asText(data, size);
    const unsigned maxConference = fuzz::takeWord(input) % 999;
    fuzz::writeScratch("WC/CONFDESC.DAT", input);

    RunContext ctx;
    fuzz::prepareContext(ctx);
    ctx.makewild.maxConference = static_cast<std::int32_t>(maxConference);
    try {
        bbsdata::loadConferenceNames(ctx.host, "C:\\WC\\CONFDESC.DAT", ctx.makewild);
    } catch (const RunStop&) {
    }
    return 0;
}
