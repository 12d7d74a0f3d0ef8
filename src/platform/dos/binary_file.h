#pragma once
// Binary files by handle, opened by DOS name; each service reports in ECode
// (host.ecode).
#include <cstdint>
#include <string_view>

#include "platform/dos/host_state.h"

namespace kestral::platform {

enum class Access { ReadOnly, ReadWrite };

// Handle-level access to binary files. 0 = no handle. Opens an existing file
// only, never creates; a folder is refused (261). Returns 0 on failure.
int openFile(HostState& host, std::string_view dosName, Access access);
// The same, writing the handle only on success: on failure the caller's handle
// variable keeps what it held.
void openFile(HostState& host, std::string_view dosName, Access access, int& handle);
// Closes the handle and sets it to 0; closing handle 0 gives 262.
void closeFile(HostState& host, int& handle);
// The size; leaves the file position at 0.
std::int32_t fileSize(HostState& host, int handle);
// Reads up to count bytes at position (0 = the current position); returns the
// number read (fewer at the end of the file, 0 past it; 0 on failure), sets ECode.
std::int32_t readBlock(HostState& host, int handle, std::int32_t position, char* buffer,
                       std::int32_t count);

}  // namespace kestral::platform
