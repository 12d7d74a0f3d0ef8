#pragma once
// Failures from the system's error codes to the errno values the host
// services report.

namespace kestral::platform::hostio {

// The errno value of a Windows error where <cerrno> names the same failure,
// else kHostCodeBase + the Windows error.
int failureOfWindows(unsigned long error);
// The same for GetLastError.
int lastFailure();

}  // namespace kestral::platform::hostio
