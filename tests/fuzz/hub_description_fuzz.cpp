// Fuzz target: the network last-transfer table with a hub description file.
// The input's first line is the hub's last transfer (as a log left it); the
// rest is the description file.
#include "bulletin/transfer_table.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestral;
    std::string_view input = fuzz::asText(data, size);
    const std::string_view lastTransfer = fuzz::takeLine(input);
    fuzz::writeScratch("WC/NET1.DSC", input);

    RunContext ctx;
    fuzz::prepareContext(ctx);
    ctx.config.hubs.push_back({"C:\\WC\\HUB.LOG",
                               LogType::Tnet,
                               " NET1 ",
                               "@C:\\WC\\NET1.DSC",
                               std::string(lastTransfer),
                               0,
                               {}});
    ctx.config.hubs.push_back({"C:\\WC\\HUB.LOG", LogType::Tnet, " NET2 ", "@NET1.DSC", {}, 0, {}});
    for (bulletin::ColourMode mode : {bulletin::ColourMode::Plain, bulletin::ColourMode::Colour}) {
        bulletin::LineBuffer buffer;
        platform::OutputFile output;
        try {
            // A description longer than a few lines is written as it is read.
            platform::createOutput(ctx.host.drives, output, "C:\\WC\\HUB.TXT");
            bulletin::appendTransferTable(forBulletins(ctx), bulletin::colourSetFor(mode), buffer,
                                          output);
        } catch (const RunStop&) {
        }
    }
    return 0;
}
