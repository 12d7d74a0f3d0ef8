#pragma once
// Which host the tests run on, for the few tests whose fixtures are the POSIX
// host's own (folders such as /srv/bbs, names that differ only in case):
// they skip on Windows, where tests of their own cover the same ground.
namespace kestral::testsupport {

#ifdef KESTRAL_TESTS_ON_WINDOWS
inline constexpr bool kWindowsHost = true;
#else
inline constexpr bool kWindowsHost = false;
#endif

}  // namespace kestral::testsupport
