// Fuzz target: kestral-view's reading of a bulletin (@-codes, RIP lines, code
// page 437) and the three ways it shows one.
#include "fuzz/fuzz_support.h"
#include "view/decode_bulletin.h"
#include "view/html_output.h"
#include "view/terminal_output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestral::view;
    const ViewDocument doc = decodeBulletin(kestral::fuzz::asText(data, size));
    renderHtml(doc, "BULL1.BBS");
    renderTerminal(doc, TerminalStyle::Plain);
    renderTerminal(doc, TerminalStyle::Ansi);
    return 0;
}
