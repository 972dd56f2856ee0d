# Cross-builds the program for Linux on ARM64 with Debian's g++-aarch64-linux-gnu, and runs what
# it builds under qemu-user (Debian's qemu-user), with the target's libraries from Debian's tree.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(COMPLEXCALC_QEMU qemu-aarch64 DOC "qemu-user, which runs the ARM64 build's tests")
if(COMPLEXCALC_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${COMPLEXCALC_QEMU};-L;/usr/aarch64-linux-gnu")
endif()
