// How host failures are reported: as an ECode (256 + a DOS error code, kept on
// purpose: the "ECode error:" reports have always shown that number) for the
// file-system services, and as a run error number for the error report. These
// two tables are the only place where errno values are translated.
#include "platform/dos/error_codes.h"

#include <cerrno>

#include "platform/dos/dos_path.h"
#include "platform/host_io.h"

namespace kestral::platform {

namespace {

// A host without disk quotas (Windows' C runtime) has no EDQUOT; ENOSPC stands
// in for it there, and the tables list the same entry twice.
#ifdef EDQUOT
constexpr int kQuotaExceeded = EDQUOT;
#else
constexpr int kQuotaExceeded = ENOSPC;
#endif

struct ErrnoEntry {
    int err;
    int number;
};

// errno -> DOS error code; ECode is 256 + the code. An errno not listed gives
// 31 (general failure).
//   2 file not found          ENOENT
//   3 path not found          ENOTDIR ELOOP ENAMETOOLONG
//   4 too many open files     EMFILE ENFILE
//   5 access denied           EACCES EPERM EROFS EISDIR (DOS refuses to open a folder)
//   6 invalid handle          EBADF
//   8 insufficient memory     ENOMEM
//  15 invalid drive           ENODEV ENXIO
//  17 not the same device     EXDEV
//  25 seek error              ESPIPE
//  31 general failure         EIO, and every errno not listed
//  32 sharing violation       EBUSY ETXTBSY
//  33 lock violation          EAGAIN EWOULDBLOCK
//  39 disk full               ENOSPC EDQUOT EFBIG
//  80 file exists             EEXIST
//  87 invalid parameter       EINVAL EOVERFLOW
constexpr ErrnoEntry kDosErrorOfErrno[] = {
    {ENOENT, 2},       {ENOTDIR, 3},    {ELOOP, 3},           {ENAMETOOLONG, 3}, {EMFILE, 4},
    {ENFILE, 4},       {EACCES, 5},     {EPERM, 5},           {EROFS, 5},        {EISDIR, 5},
    {EBADF, 6},        {ENOMEM, 8},     {ENODEV, 15},         {ENXIO, 15},       {EXDEV, 17},
    {ESPIPE, 25},      {EIO, 31},       {EBUSY, 32},          {ETXTBSY, 32},     {EAGAIN, 33},
    {EWOULDBLOCK, 33}, {ENOSPC, 39},    {kQuotaExceeded, 39}, {EFBIG, 39},       {EEXIST, 80},
    {EINVAL, 87},      {EOVERFLOW, 87},
};
constexpr int kGeneralFailure = 31;

struct ErrorNumberEntry {
    int err;
    ErrorNumber number;
};

// errno -> run error number. An errno not listed gives 57 (device I/O error).
//   7 out of memory                 ENOMEM
//  52 bad file name or number       EBADF
//  53 file not found                ENOENT
//  61 disk full                     ENOSPC EDQUOT EFBIG
//  64 bad file name                 ENAMETOOLONG EINVAL EILSEQ
//  67 too many files                EMFILE ENFILE
//  68 device unavailable            ENODEV ENXIO
//  70 permission denied             EACCES EPERM EROFS EBUSY ETXTBSY EAGAIN
//  75 path or file access error     EISDIR (a folder where a file should be) EEXIST EXDEV
//  76 path not found                ENOTDIR ELOOP
//  57 device input/output error     EIO, and every errno not listed
constexpr ErrorNumberEntry kErrorNumberOfErrno[] = {
    {ENOMEM, ErrorNumber::OutOfMemory},         {EBADF, ErrorNumber::BadFileNameOrNumber},
    {ENOENT, ErrorNumber::FileNotFound},        {ENOSPC, ErrorNumber::DiskFull},
    {kQuotaExceeded, ErrorNumber::DiskFull},    {EFBIG, ErrorNumber::DiskFull},
    {ENAMETOOLONG, ErrorNumber::BadFileName},   {EINVAL, ErrorNumber::BadFileName},
    {EILSEQ, ErrorNumber::BadFileName},         {EMFILE, ErrorNumber::TooManyFiles},
    {ENFILE, ErrorNumber::TooManyFiles},        {ENODEV, ErrorNumber::DeviceUnavailable},
    {ENXIO, ErrorNumber::DeviceUnavailable},    {EACCES, ErrorNumber::PermissionDenied},
    {EPERM, ErrorNumber::PermissionDenied},     {EROFS, ErrorNumber::PermissionDenied},
    {EBUSY, ErrorNumber::PermissionDenied},     {ETXTBSY, ErrorNumber::PermissionDenied},
    {EAGAIN, ErrorNumber::PermissionDenied},    {EWOULDBLOCK, ErrorNumber::PermissionDenied},
    {EISDIR, ErrorNumber::PathFileAccessError}, {EEXIST, ErrorNumber::PathFileAccessError},
    {EXDEV, ErrorNumber::PathFileAccessError},  {ENOTDIR, ErrorNumber::PathNotFound},
    {ELOOP, ErrorNumber::PathNotFound},         {EIO, ErrorNumber::DeviceIoError},
};

template <typename Entry, std::size_t N, typename Number>
Number lookUp(const Entry (&table)[N], int err, Number otherwise) {
    for (const Entry& entry : table)
        if (entry.err == err) return entry.number;
    return otherwise;
}

}  // namespace

// A host's own error code (one <cerrno> has no name for) is DOS's own number:
// ECode is 256 + it, kept within ECode's 16 bits.
ECode ecodeOfErrno(int err) {
    if (err >= hostio::kHostCodeBase) {
        const int code = err - hostio::kHostCodeBase;
        return ecodeOfDosError(code <= 32767 - 256 ? code : kGeneralFailure);
    }
    return ecodeOfDosError(lookUp(kDosErrorOfErrno, err, kGeneralFailure));
}

ErrorNumber errorNumberOfErrno(int err) {
    if (err >= hostio::kHostCodeBase)
        return hostio::errorNumberOfHostCode(err - hostio::kHostCodeBase);
    return lookUp(kErrorNumberOfErrno, err, ErrorNumber::DeviceIoError);
}

// An unresolvable path is reported as the failure DOS gives for it: a missing
// last component as file not found, anything before it (a bad drive included)
// as path not found, a name that names no file as path not found. As run error
// numbers, a drive that is not mapped is a device unavailable (68) and a name
// that names no file a bad file name (64).
ECode ecodeOfFault(PathFault fault) {
    switch (fault) {
        case PathFault::None:
            return ECode::Success;
        case PathFault::NoSuchFile:
            return ecodeOfErrno(ENOENT);
        case PathFault::NoSuchPath:
        case PathFault::BadDrive:
        case PathFault::BadName:
            return ecodeOfErrno(ENOTDIR);
        case PathFault::AccessRefused:
            return ecodeOfErrno(EACCES);
    }
    return ecodeOfErrno(EIO);
}

ErrorNumber errorNumberOfFault(PathFault fault) {
    switch (fault) {
        case PathFault::None:
            return ErrorNumber::None;
        case PathFault::NoSuchFile:
            return errorNumberOfErrno(ENOENT);
        case PathFault::NoSuchPath:
            return errorNumberOfErrno(ENOTDIR);
        case PathFault::BadDrive:
            return errorNumberOfErrno(ENODEV);
        case PathFault::BadName:
            return errorNumberOfErrno(EINVAL);
        case PathFault::AccessRefused:
            return errorNumberOfErrno(EACCES);
    }
    return errorNumberOfErrno(EIO);
}

}  // namespace kestral::platform
