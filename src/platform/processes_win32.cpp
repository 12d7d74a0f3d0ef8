// Processes on Windows: the process id, and OpenProcess to ask after another.
#include <windows.h>

#include "platform/processes.h"

namespace kestral::platform {

long currentProcessId() {
    return static_cast<long>(GetCurrentProcessId());
}

bool processIsGone(long processId) {
    if (processId <= 0) return false;
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD status = 0;
    const bool ended = GetExitCodeProcess(process, &status) != 0 && status != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

}  // namespace kestral::platform
