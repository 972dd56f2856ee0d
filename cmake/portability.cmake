# Whether the build takes only what POSIX and standard C++ give every system, as a macOS build
# does, for the sources that choose by it: carried by this one target, whose users test
# COMPLEXCALC_PORTABLE. -Wundef (cmake/warnings.cmake) makes a source that tests it without this
# target warn, and fail where warnings are errors, rather than take it for 0.
add_library(complexcalc_portability INTERFACE)
target_compile_definitions(complexcalc_portability INTERFACE
    COMPLEXCALC_PORTABLE=$<BOOL:${COMPLEXCALC_PORTABLE}>)
