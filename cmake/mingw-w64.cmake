# Cross-builds the Windows program on Linux with mingw-w64 (Debian's g++-mingw-w64-x86-64-posix),
# and runs what it builds under Wine (Debian's wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A program that runs alone, with no MinGW runtime libraries beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(COMPLEXCALC_WINE NAMES wine64 wine PATHS /usr/lib/wine
    DOC "Wine, which runs the Windows build's tests")
if(COMPLEXCALC_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${COMPLEXCALC_WINE}")
endif()
