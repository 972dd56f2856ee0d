# What a distribution builds its programs with, as Debian's dpkg-buildflags gives it with
# hardening=+all: every build of the program gets it, not only the packages. The compile flags are
# an INTERFACE target that each of the program's targets links, so that they reach all of its code;
# link flags go on the executable, with complexcalc_harden_executable().
add_library(complexcalc_hardening INTERFACE)
if(MSVC)
    # MSVC protects the stack, and links for address randomisation, by default.
elseif(WIN32)
    # MinGW keeps the stack protector in a support library of its own, linked statically like the
    # rest of the runtime, into whatever links the program's code.
    target_compile_options(complexcalc_hardening INTERFACE -fstack-protector-strong)
    target_link_libraries(complexcalc_hardening INTERFACE ssp)
elseif(APPLE)
    # macOS links every program position-independent, binds it at its start and fortifies its C
    # library calls by default.
    target_compile_options(complexcalc_hardening INTERFACE -fstack-protector-strong)
else()
    # FORTIFY needs optimisation: unoptimised, glibc only warns that it can check nothing. A level
    # that the flags, or the compiler itself, give already is kept: never lowered.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -O2 -dM -E -x c++ -
        INPUT_FILE /dev/null OUTPUT_VARIABLE predefined ERROR_QUIET)
    set(fortify "")
    if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE" AND
            NOT predefined MATCHES "#define _FORTIFY_SOURCE ")
        set(fortify $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    endif()
    target_compile_options(complexcalc_hardening INTERFACE
        -fstack-protector-strong -fstack-clash-protection ${fortify})
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
        target_compile_options(complexcalc_hardening INTERFACE -fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
        target_compile_options(complexcalc_hardening INTERFACE -mbranch-protection=standard)
    endif()
    set_property(TARGET complexcalc_hardening PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
endif()

# On Linux: a position-independent executable, linked statically where COMPLEXCALC_STATIC asks for
# it, whose relocations are all made at its start and then made read-only. CMake links a PIE where
# the toolchain can; it has no form for a static PIE. A C library without the start-up file of a
# static PIE (rcrt1.o), as most of Debian's cross ones, links a plain static program instead.
if(NOT WIN32 AND NOT APPLE AND NOT COMPLEXCALC_STATIC)
    include(CheckPIESupported)
    check_pie_supported()
elseif(COMPLEXCALC_STATIC)
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
    check_cxx_source_compiles("int main() { return 0; }" COMPLEXCALC_STATIC_PIE)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()
function(complexcalc_harden_executable target)
    if(WIN32 AND NOT MSVC)
        # MinGW's protector would seed its guard through the cryptographic providers: see there.
        target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/windows/stack_guard.cpp")
        target_link_libraries(${target} PRIVATE bcrypt)
    endif()
    if(WIN32 OR APPLE)
        return()
    endif()
    if(COMPLEXCALC_STATIC AND COMPLEXCALC_STATIC_PIE)
        target_link_options(${target} PRIVATE -static-pie)
    elseif(COMPLEXCALC_STATIC)
        target_link_options(${target} PRIVATE -static)
    else()
        set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
    endif()
    target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
endfunction()
