#pragma once
// ECode: the outcome of the last file-system service, as the "ECode error:"
// report shows it. It is 256 + the DOS error code, kept so on purpose: the
// reports have always shown that number. A host's own error code that DOS
// has no number for is 256 + that code, so an ECode may hold a value not
// named here.

namespace kestral::platform {

enum class ECode : int {
    Success = 0,
    FileNotFound = 258,
    PathNotFound = 259,
    TooManyOpenFiles = 260,
    AccessDenied = 261,
    InvalidHandle = 262,
    OutOfMemory = 264,
    InvalidDrive = 271,
    NotSameDevice = 273,
    SeekError = 281,
    GeneralFailure = 287,
    SharingViolation = 288,
    LockViolation = 289,
    DiskFull = 295,
    FileExists = 336,
    InvalidParameter = 343,
};

// The ECode of a DOS error code.
constexpr ECode ecodeOfDosError(int dosError) {
    return static_cast<ECode>(256 + dosError);
}

// The number as the report prints it.
constexpr int numberOf(ECode ecode) {
    return static_cast<int>(ecode);
}

}  // namespace kestral::platform
