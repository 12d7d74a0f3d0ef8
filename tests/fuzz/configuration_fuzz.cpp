// Fuzz target: KESTRAL.CFG as the operator may have left it, read and its
// hubs checked; and the conference lists and bulletin numbers inside it.
#include "driver/configuration/bulletin_number.h"
#include "driver/configuration/conference_list.h"
#include "driver/configuration/configuration_fault.h"
#include "driver/configuration/configuration_reader.h"
#include "fuzz/fuzz_support.h"
#include "shared/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestral;
    const std::string_view input = fuzz::asText(data, size);
    fuzz::writeScratch("WC/KESTRAL.CFG", input);

    RunContext ctx;
    fuzz::prepareContext(ctx);
    ctx.makewild.maxConference = 100;
    try {
        ctx.config = driver::readConfiguration(ctx.host.drives, "C:\\WC\\KESTRAL.CFG", "BBS");
        driver::validateHubs(ctx.config.hubs);
    } catch (const RunStop&) {
    }

    driver::parseConferenceList(input);
    driver::bulletinNumberIn(upperAscii(input));
    return 0;
}
