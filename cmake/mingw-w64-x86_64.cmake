# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PARTYEDIT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PARTYEDIT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PARTYEDIT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PARTYEDIT_MINGW_TRIPLE}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${PARTYEDIT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under wine on the build machine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# localtime_r, 64-bit file sizes in the C library's struct stat; Windows 10 and later.
set(CMAKE_CXX_FLAGS_INIT "-D_POSIX_THREAD_SAFE_FUNCTIONS=200112L -D_FILE_OFFSET_BITS=64 -D_WIN32_WINNT=0x0A00 -DWIN32_LEAN_AND_MEAN -DNOMINMAX")
# Every program stands alone: a Windows machine has no MinGW run-time
# libraries, and wine ends a program that lacks one without a word.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
