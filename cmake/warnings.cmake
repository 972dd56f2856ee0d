# The warnings our own targets are built with; whether they are errors is a preset's choice.
add_library(complexcalc_warnings INTERFACE)
if(MSVC)
    target_compile_options(complexcalc_warnings INTERFACE /W4 /permissive-)
else()
    target_compile_options(complexcalc_warnings INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
        -Wcast-align -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference
        -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough -Wundef
        $<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond -Wduplicated-branches -Wlogical-op -Wuseless-cast>)
    # On 32-bit ARM, GCC notes each call whose argument passing GCC 7.1 changed: nothing here links
    # code that an older GCC built.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR STREQUAL "arm")
        target_compile_options(complexcalc_warnings INTERFACE -Wno-psabi)
    endif()
endif()
