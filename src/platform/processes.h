#pragma once
// The running program's own process, whose id goes into its temporary files'
// names.

namespace kestral::platform {

// The id of the running program's process.
long currentProcessId();

}  // namespace kestral::platform
