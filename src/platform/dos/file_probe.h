#pragma once
// What the configuration test learns of a file without writing anything: an
// input's host name, kind and size; an output's folder and the file it would
// replace. Nothing is created, changed or left behind.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/host_state.h"
#include "shared/file_failure.h"

namespace kestral::platform {

enum class InputState {
    Present,     // a regular file that can be opened for reading
    Missing,     // no such file (or a folder on the way is missing)
    Refused,     // there, but the host refuses to open it (or to search a folder on the way)
    NotRegular,  // a folder, a device or a pipe where a file should be
};

struct InputProbe {
    InputState state = InputState::Missing;
    std::string hostName;  // as far as it could be found, the rest as written
    std::int64_t size = 0;
    FileFailure failure;  // why it is not Present
};
InputProbe probeInput(const DriveMap& drives, std::string_view dosName);

enum class OutputState {
    Writable,     // the folder takes a new file
    BadName,      // the name names no file, or its drive is not mapped
    NoFolder,     // the folder is missing
    NotWritable,  // the folder refuses new files (permissions, a read-only file system)
    NotOurs,      // a folder that keeps each account's files holds another account's file there
    NotAFile,     // a folder, a device or a link the run does not follow stands there
    ReadOnly,     // the file there is marked read-only, and the run keeps it
};

struct OutputProbe {
    OutputState state = OutputState::Writable;
    std::string hostName;
    std::string hostFolder;  // the folder it is written in, once found
    bool replaces = false;   // a file of that name is there and would be replaced
    std::int64_t size = 0;   // its size
    FileFailure failure;     // why it is not Writable
};
OutputProbe probeOutput(const DriveMap& drives, std::string_view dosName);

// The room left on the file system that holds a host folder, and which file
// system that is (folders on one share one device).
struct FolderRoom {
    std::uint64_t device = 0;
    std::uint64_t bytes = 0;
    std::optional<std::uint64_t> files;  // nullopt where the file system counts none
};
std::optional<FolderRoom> roomOf(const std::string& hostFolder);

// Whether a host path leads to a folder.
bool isHostFolder(const std::string& hostPath);

// The host form of a DOS name, as far as it can be found (for the report).
std::string hostNameOf(const DriveMap& drives, std::string_view dosName);

}  // namespace kestral::platform
