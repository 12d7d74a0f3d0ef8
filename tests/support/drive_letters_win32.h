#pragma once
// The Windows tests' drive letters: one that stands for no drive.
#include <windows.h>

namespace kestral::testsupport {

// A letter from D up that has no drive behind it; 0 when every one has.
inline char driveLetterMissing() {
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'Z'; letter >= 'D'; --letter)
        if ((drives & (1u << (letter - 'A'))) == 0) return letter;
    return 0;
}

}  // namespace kestral::testsupport
