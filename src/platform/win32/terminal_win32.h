#pragma once
// What the Ctrl-C handler needs of the console's terminal half on Windows.

namespace kestral::platform::detail {

// The console's code page and colours as they were before the run, put back
// once; safe from the Ctrl-C handler's thread.
void restoreConsoleOutput();

}  // namespace kestral::platform::detail
