#pragma once

namespace kestral {

// How a file the run looks for was found.
enum class FoundThrough {
    NotFound,
    AsNamed,           // the name given carried its own path
    Wchome,            // the folder WCHOME names
    CurrentDirectory,  // the working directory
    Path,              // a folder of PATH
};

}  // namespace kestral
