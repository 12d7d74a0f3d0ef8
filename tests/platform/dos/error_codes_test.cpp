#include <gtest/gtest.h>

#include <cerrno>

#include "platform/dos/dos_path.h"
#include "platform/dos/error_codes.h"

namespace kestral::platform {
namespace {

// Where the C runtime has no disk quotas (Windows), ENOSPC stands in for EDQUOT.
#ifdef EDQUOT
constexpr int kQuotaExceeded = EDQUOT;
#else
constexpr int kQuotaExceeded = ENOSPC;
#endif

TEST(ErrorCodes, ECodeOfErrno) {
    struct Case {
        int err, ecode;
    } cases[] = {
        {ENOENT, 258},
        {ENOTDIR, 259},
        {EMFILE, 260},
        {ENFILE, 260},
        {EACCES, 261},
        {EPERM, 261},
        {EROFS, 261},
        {EBADF, 262},
        {ENOSPC, 295},
        {EIO, 287},
        {ENOMEM, 264},
        {EEXIST, 336},
        {EISDIR, 261},
        {EXDEV, 273},  // a rename across file systems: DOS's "not the same device"
        // Failures the table does not name share one fixed code.
        {EPROTO, 287},
        {0x7fff, 287},
    };
    for (const auto& c : cases) EXPECT_EQ(numberOf(ecodeOfErrno(c.err)), c.ecode) << c.err;
}

TEST(ErrorCodes, ErrorNumberOfErrno) {
    struct Case {
        int err, number;
    } cases[] =
        {
            {ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 70},         {EPERM, 70},        {EROFS, 70},
            {EISDIR, 75}, {ENOSPC, 61},  {kQuotaExceeded, 61}, {EIO, 57},          {EMFILE, 67},
            {ENFILE, 67}, {ENOMEM, 7},   {EBADF, 52},          {ENAMETOOLONG, 64}, {EPROTO, 57},
            {0x7fff, 57}, {EXDEV, 75},  // a rename across file systems: a path or file access error
        };
    for (const auto& c : cases) EXPECT_EQ(numberOf(errorNumberOfErrno(c.err)), c.number) << c.err;
}

TEST(ErrorCodes, UnresolvablePaths) {
    struct Case {
        PathFault fault;
        int ecode, number;
    } cases[] = {
        {PathFault::None, 0, 0},          {PathFault::NoSuchFile, 258, 53},
        {PathFault::NoSuchPath, 259, 76}, {PathFault::BadDrive, 259, 68},
        {PathFault::BadName, 259, 64},    {PathFault::AccessRefused, 261, 70},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberOf(ecodeOfFault(c.fault)), c.ecode);
        EXPECT_EQ(numberOf(errorNumberOfFault(c.fault)), c.number);
    }
}

}  // namespace
}  // namespace kestral::platform
