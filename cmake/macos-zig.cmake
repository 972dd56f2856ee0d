# Cross-builds the program for macOS with Zig's C++ compiler, which carries macOS's headers and
# libc++, for the processor that COMPLEXCALC_MACOS_PROCESSOR names (aarch64 or x86_64). It only
# compiles and links: nothing here runs a Mach-O program. COMPLEXCALC_ZIG is the zig program.
if(NOT COMPLEXCALC_ZIG OR NOT COMPLEXCALC_MACOS_PROCESSOR)
    message(FATAL_ERROR "Set COMPLEXCALC_ZIG to Zig 0.11's zig and COMPLEXCALC_MACOS_PROCESSOR to "
        "aarch64 or x86_64")
endif()
# The presets name the zig that npm installs into the build folder at the version and hash that
# cmake/zig/package-lock.json pins, as .ci/run installs it.
if(NOT EXISTS "${COMPLEXCALC_ZIG}")
    message(FATAL_ERROR "No zig at ${COMPLEXCALC_ZIG}: install it from the top of the source tree "
        "with\n  mkdir -p build/zig && cp cmake/zig/package.json cmake/zig/package-lock.json "
        "build/zig/ && npm ci --prefix build/zig --no-audit --no-fund")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES COMPLEXCALC_ZIG COMPLEXCALC_MACOS_PROCESSOR)

set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR ${COMPLEXCALC_MACOS_PROCESSOR})
# The oldest macOS that the program is built for: an interface that it lacks fails the build.
set(CMAKE_OSX_DEPLOYMENT_TARGET 11.0)

# zig takes its target on its command line, which a compiler's path cannot hold: a script of the
# build's own gives it, and leaves out the -Wl,-v with which CMake asks the linker what it is,
# which zig's linker refuses.
set(compiler "${CMAKE_BINARY_DIR}/zig-c++")
file(WRITE "${compiler}" "#!/bin/sh\n"
    "for argument do shift; [ \"$argument\" = -Wl,-v ] || set -- \"$@\" \"$argument\"; done\n"
    "exec '${COMPLEXCALC_ZIG}' c++ -target "
    "${COMPLEXCALC_MACOS_PROCESSOR}-macos.${CMAKE_OSX_DEPLOYMENT_TARGET} \"$@\"\n")
file(CHMOD "${compiler}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CXX_COMPILER "${compiler}")
# zig, not Apple's tools, makes the archives.
set(CMAKE_AR "${CMAKE_BINARY_DIR}/zig-ar")
file(WRITE "${CMAKE_AR}" "#!/bin/sh\nexec '${COMPLEXCALC_ZIG}' ar \"$@\"\n")
set(CMAKE_RANLIB "${CMAKE_BINARY_DIR}/zig-ranlib")
file(WRITE "${CMAKE_RANLIB}" "#!/bin/sh\nexec '${COMPLEXCALC_ZIG}' ranlib \"$@\"\n")
file(CHMOD "${CMAKE_AR}" "${CMAKE_RANLIB}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# zig switches libc++'s availability markup off; on, it refuses what the deployment target lacks.
set(CMAKE_CXX_FLAGS_INIT "-U_LIBCPP_HAS_NO_VENDOR_AVAILABILITY_ANNOTATIONS")
set(CMAKE_OSX_SYSROOT "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
