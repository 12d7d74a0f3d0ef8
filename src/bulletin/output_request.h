#pragma once
// What one BULLETIN=, HELLO=, TOMCAT= or WCMAIL= line asks for.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "bulletin/colour_set.h"

namespace kestral::bulletin {

struct OutputRequest {
    std::string fileName;  // DOS name, may carry a drive and folder
    ColourMode mode = ColourMode::Plain;
    ColourSet colours = colourSetFor(ColourMode::Plain);
    bool cls = false;
    bool pause = false;
    bool enter = false;
};

// The request of an upper-cased output line whose key is prefixLength
// characters long; nullopt (skip the output, silently) for a line shorter
// than minimumLength.
std::optional<OutputRequest> prepareOutput(std::string_view line, std::size_t prefixLength,
                                           std::size_t minimumLength);

}  // namespace kestral::bulletin
