# Cross-builds the Windows program on Linux with mingw-w64, for the processor that
# COMPLEXCALC_WINDOWS_PROCESSOR names: x86_64 (Debian's g++-mingw-w64-x86-64-posix) or i686
# (g++-mingw-w64-i686-posix). What it builds runs under Wine: a 64-bit program under wine64, a
# 32-bit one under Wine's 32-bit half (Debian's wine32:i386), as on a 64-bit Windows.
if(NOT COMPLEXCALC_WINDOWS_PROCESSOR MATCHES "^(x86_64|i686)$")
    message(FATAL_ERROR "Set COMPLEXCALC_WINDOWS_PROCESSOR to x86_64 or i686")
endif()
# The tests' own configure checks build for the same processor.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES COMPLEXCALC_WINDOWS_PROCESSOR)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${COMPLEXCALC_WINDOWS_PROCESSOR})
set(triplet ${COMPLEXCALC_WINDOWS_PROCESSOR}-w64-mingw32)

set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A program that runs alone, with no MinGW runtime libraries beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

if(COMPLEXCALC_WINDOWS_PROCESSOR STREQUAL "x86_64")
    find_program(COMPLEXCALC_WINE NAMES wine64 wine PATHS /usr/lib/wine
        DOC "Wine, which runs the Windows build's tests")
else()
    find_program(COMPLEXCALC_WINE NAMES wine NAMES_PER_DIR PATHS /usr/lib/wine NO_DEFAULT_PATH
        DOC "Wine's 32-bit half, which runs the 32-bit Windows build's tests")
endif()
# Debian's Wine has no preloader to hold the addresses that Windows keeps for itself before Linux
# lays out the process, and now and then a random layout takes one of them: Wine then cannot start
# the program ("failed to map the shared user data") and exits with status 1, saying nothing under
# WINEDEBUG=-all. Started with the layout not randomised, it starts every time.
find_program(COMPLEXCALC_SETARCH setarch DOC "util-linux's setarch, which starts Wine unrandomised")
if(COMPLEXCALC_WINE AND COMPLEXCALC_SETARCH)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${COMPLEXCALC_SETARCH};-R;${COMPLEXCALC_WINE}")
elseif(COMPLEXCALC_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${COMPLEXCALC_WINE}")
endif()
