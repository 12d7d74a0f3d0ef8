#include "bulletin/output_request.h"
#include "shared/text.h"

namespace kestral::bulletin {

namespace {

// A ".BBS" or ".RIP" that does not begin the text marks a colour output; the
// test runs over the option words too.
bool asksForColour(std::string_view working) {
    for (std::string_view extension : {".BBS", ".RIP"}) {
        const std::size_t at = working.find(extension);
        if (at != std::string_view::npos && at >= 1) return true;
    }
    return false;
}

}  // namespace

std::optional<OutputRequest> prepareOutput(std::string_view line, std::size_t prefixLength,
                                           std::size_t minimumLength) {
    if (line.size() < minimumLength) return std::nullopt;
    const std::string_view working =
        trimLeading(line.size() > prefixLength ? line.substr(prefixLength) : std::string_view{});

    OutputRequest request;
    if (asksForColour(working)) {
        request.mode = ColourMode::Colour;
        request.colours = colourSetFor(ColourMode::Colour);
    }
    std::string_view options;
    // The name ends at a blank or a tab: no DOS file name holds either.
    const std::size_t blank = working.find_first_of(" \t");
    if (blank != std::string_view::npos) {
        request.fileName = std::string(working.substr(0, blank));
        options = trimLeading(working.substr(blank));
    } else {
        request.fileName = std::string(working);
    }
    // Plain substrings: NOCLS counts as CLS and ENTERED as ENTER. Kept on
    // purpose, not a slip: the options have always been found anywhere after
    // the name, and existing configurations are read as they always were.
    request.cls = options.find("CLS") != std::string_view::npos;
    request.pause = options.find("PAUSE") != std::string_view::npos;
    request.enter = options.find("ENTER") != std::string_view::npos;
    return request;
}

}  // namespace kestral::bulletin
