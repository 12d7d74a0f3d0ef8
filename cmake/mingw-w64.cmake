# Cross-building kestral.exe and kestral-view.exe for 64-bit Windows with
# Debian's mingw-w64 (g++-mingw-w64-x86-64). The -posix compiler is the one
# whose C++ runtime has std::thread and nanosleep; static linking leaves an
# .exe that needs only KERNEL32 and msvcrt. Tests and test discovery run
# under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTRAL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTRAL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRAL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRAL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KESTRAL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# wine itself is found by the project, which runs it through a wrapper that
# keeps to the build's own wine prefix (cmake/wine-run.sh.in).
