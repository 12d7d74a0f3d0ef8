#pragma once
// The run's error numbers: the number the error report shows on its
// traceback row, by the names the manual gives them.

namespace kestral {

enum class ErrorNumber : int {
    None = 0,  // a stop with a message of the program's own
    IllegalFunctionCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    OutOfStringSpace = 14,
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    DeviceIoError = 57,
    DiskFull = 61,
    BadFileName = 64,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    DiskMediaError = 72,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

// The number as the report prints it.
constexpr int numberOf(ErrorNumber number) {
    return static_cast<int>(number);
}

}  // namespace kestral
