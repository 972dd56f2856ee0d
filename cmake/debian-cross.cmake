# Cross-builds the program for Linux with Debian's cross compiler for the target that
# COMPLEXCALC_TRIPLET names (TRIPLET-g++, from the package g++-TRIPLET), and runs what it builds
# under qemu-user (Debian's qemu-user), or natively where this machine's kernel runs it.
if(NOT COMPLEXCALC_TRIPLET)
    message(FATAL_ERROR "Set COMPLEXCALC_TRIPLET to the target's GNU triplet, as aarch64-linux-gnu")
endif()
# The tests' own configure checks build for the same target.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES COMPLEXCALC_TRIPLET)

set(CMAKE_SYSTEM_NAME Linux)
# The triplet's first part: armel and armhf are both arm, as CMake names processors.
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${COMPLEXCALC_TRIPLET}")

# Debian's name for the architecture, which its packages are named by.
execute_process(COMMAND dpkg-architecture -t ${COMPLEXCALC_TRIPLET} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE COMPLEXCALC_DEBIAN_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)

set(CMAKE_C_COMPILER ${COMPLEXCALC_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${COMPLEXCALC_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${COMPLEXCALC_TRIPLET})

# Debian's libedit for the architecture, with the libraries it needs, as
# packaging/debian/fetch_libedit.sh unpacks it: found there in the folders of Debian's own layout,
# which are named by the architecture's multiarch triplet (i386-linux-gnu for i686-linux-gnu), and
# its libraries found there again by the link and by the program under test, which takes the
# architecture's own UTF-8 locale from there too.
if(NOT DEFINED COMPLEXCALC_LIBEDIT_ROOT)
    cmake_path(SET COMPLEXCALC_LIBEDIT_ROOT NORMALIZE
        "${CMAKE_CURRENT_LIST_DIR}/../build/libedit/${COMPLEXCALC_DEBIAN_ARCHITECTURE}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES COMPLEXCALC_LIBEDIT_ROOT)
set(libedit_path "")
if(IS_DIRECTORY "${COMPLEXCALC_LIBEDIT_ROOT}")
    execute_process(COMMAND dpkg-architecture -t ${COMPLEXCALC_TRIPLET} -qDEB_HOST_MULTIARCH
        OUTPUT_VARIABLE CMAKE_LIBRARY_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND CMAKE_FIND_ROOT_PATH "${COMPLEXCALC_LIBEDIT_ROOT}")
    set(libedit_path "${COMPLEXCALC_LIBEDIT_ROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}")
    string(APPEND libedit_path ":${COMPLEXCALC_LIBEDIT_ROOT}/lib/${CMAKE_LIBRARY_ARCHITECTURE}")
    string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${libedit_path}")
    # The emulator gives the program under test its libraries' folders. A build tree's RPATH
    # would name them, and the install that takes it out leaves its length behind in the
    # program's strings, so that a package built in another folder is other bytes.
    set(CMAKE_SKIP_BUILD_RPATH ON)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu's name for the processor, from the list of the project's Debian architectures: none where
# an x86-64 kernel runs the program natively, as an i386 one, through the target's own loader,
# which finds the target's libraries in Debian's tree.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../packaging/debian/architectures" architectures
    REGEX "^[a-z0-9]+ +${COMPLEXCALC_TRIPLET} ")
if(NOT architectures MATCHES "^[a-z0-9]+ +[^ ]+ +[^ ]+ +([^ ]+) ")
    message(FATAL_ERROR "packaging/debian/architectures has no line for ${COMPLEXCALC_TRIPLET}")
endif()
set(qemu "${CMAKE_MATCH_1}")
if(qemu STREQUAL "-")
    file(GLOB loader "/usr/${COMPLEXCALC_TRIPLET}/lib/ld-linux*.so.*")
    if(loader)
        set(library_path "/usr/${COMPLEXCALC_TRIPLET}/lib")
        if(libedit_path)
            string(APPEND library_path ":${libedit_path}")
        endif()
        set(CMAKE_CROSSCOMPILING_EMULATOR "${loader};--library-path;${library_path}")
    endif()
else()
    find_program(COMPLEXCALC_QEMU qemu-${qemu}
        DOC "qemu-user, which runs the cross build's tests")
    if(COMPLEXCALC_QEMU)
        set(CMAKE_CROSSCOMPILING_EMULATOR "${COMPLEXCALC_QEMU};-L;/usr/${COMPLEXCALC_TRIPLET}")
        if(libedit_path)
            list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E "LD_LIBRARY_PATH=${libedit_path}"
                -E "LOCPATH=${COMPLEXCALC_LIBEDIT_ROOT}/usr/lib/locale")
        endif()
        # qemu emulates ARM's pointer authentication slowly; its own scheme runs the same program
        # many times faster.
        if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
            list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu max,pauth-impdef=on)
        endif()
    endif()
endif()
