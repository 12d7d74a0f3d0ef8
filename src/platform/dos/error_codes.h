#pragma once
// The host's failures as DOS tells them: an ECode, or the run's error number.
#include "platform/dos/dos_path.h"
#include "platform/dos/ecode.h"
#include "shared/error_number.h"

namespace kestral::platform {

// ECode of a host errno: 258 no such file, 259 no such path, 260 too many open
// files, 261 access refused, 262 bad handle, else 256 + a fixed number. One
// documented table, in error_codes.cpp.
ECode ecodeOfErrno(int err);
// ECode of a path that could not be resolved (0 for PathFault::None).
ECode ecodeOfFault(PathFault fault);

// The run's error number of a host failure (53 file missing, 76 path missing,
// 70 access refused, 75 folder in place of a file, 61 disk full, 57 I/O, 67 too
// many files, 7 out of memory, ...). One documented table, in error_codes.cpp.
ErrorNumber errorNumberOfErrno(int err);
// The error number of a path that could not be resolved (None for PathFault::None).
ErrorNumber errorNumberOfFault(PathFault fault);

}  // namespace kestral::platform
