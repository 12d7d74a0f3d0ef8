#pragma once
// A small tmpfs over a folder for one test, for the faults a root test can
// make (a full disk, a read-only folder). Header-only.
//
//   ScopedTmpfs disk(tree.path("OUT"), "64k");
//   if (!disk.mounted) GTEST_SKIP() << disk.why;
//   disk.makeReadOnly();
#ifndef KESTRAL_TESTS_ON_WINDOWS
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestral::testsupport {

// A tmpfs of the given size mounted over a folder for one test; unmounted at
// the end. Needs root; `mounted` tells whether it could be made.
struct ScopedTmpfs {
    std::filesystem::path where;
    bool mounted = false;
    std::string why;

    ScopedTmpfs(std::filesystem::path folder, std::string_view size) : where(std::move(folder)) {
#ifdef KESTRAL_TESTS_ON_WINDOWS
        (void)size;
        why = "Windows has no tmpfs to make the fault with";
#else
        if (::geteuid() != 0) {
            why = "not root: a tmpfs cannot be mounted";
            return;
        }
        std::filesystem::create_directories(where);
        const std::string options = "size=" + std::string(size) + ",mode=0755";
        if (::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why = "mount of a tmpfs refused: " + std::string(std::strerror(errno));
            return;
        }
        mounted = true;
#endif
    }
    // Makes the mounted file system read-only.
    bool makeReadOnly() {
#ifdef KESTRAL_TESTS_ON_WINDOWS
        return false;
#else
        return ::mount("tmpfs", where.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#endif
    }
    ~ScopedTmpfs() {
#ifndef KESTRAL_TESTS_ON_WINDOWS
        if (mounted && ::umount(where.c_str()) != 0) ::umount2(where.c_str(), MNT_DETACH);
#endif
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;
};

}  // namespace kestral::testsupport
