// Fuzz target: CONFDESC.DAT read one record at a time, as the traffic summary
// asks for conference names. The input starts with the package version (its
// low bit: 3 or 4), the number of file areas and two conference numbers
// (16-bit each); the rest is the file.
#include "bbsdata/confdesc.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestral;
    std::string_view input = fuzz::asText(data, size);
    const unsigned version = fuzz::takeWord(input) % 2 == 0 ? 3 : 4;
    const unsigned fileAreas = fuzz::takeWord(input);
    const unsigned first = fuzz::takeWord(input) % 32761;
    const unsigned second = fuzz::takeWord(input) % 32761;
    fuzz::writeScratch("WC/CONFDESC.DAT", input);

    RunContext ctx;
    fuzz::prepareContext(ctx);
    ctx.makewild.packageVersion = static_cast<int>(version);
    ctx.makewild.maxFileAreas = static_cast<int>(fileAreas);
    ctx.makewild.maxConference = 32760;
    ctx.confdesc = bbsdata::confdescFile("C:\\WC\\CONFDESC.DAT", ctx.makewild);
    try {
        bbsdata::conferenceName(ctx.confdesc, ctx.host, static_cast<int>(first));
        if (!ctx.confdesc.uninitialised)
            bbsdata::conferenceName(ctx.confdesc, ctx.host, static_cast<int>(second));
    } catch (const RunStop&) {
    }
    try {
        bbsdata::closeConferenceFile(ctx.confdesc, ctx.host);
    } catch (const RunStop&) {
    }
    return 0;
}
