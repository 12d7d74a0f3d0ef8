#pragma once
// The running program's own process and whether another one still runs: what
// tells a temporary file of a run that died from one still being written.

namespace kestral::platform {

// The id of the running program's process.
long currentProcessId();

// Whether no process of that id runs any more (a process the run may not
// signal, or cannot ask about, still counts as running).
bool processIsGone(long processId);

}  // namespace kestral::platform
