# Configures the calculator as a distribution's packager does, with its own flags, no build type
# and a higher fortify level than the project's, and checks that every compile command takes
# those flags as they are, with what correct results need beside them, and nothing that overrides
# them: no other fortify level, no other optimisation.
#
#   cmake -DSOURCE=... -DGENERATOR=... -DCOMPILER=... -DWORK_DIR=... -P distribution_flags.cmake
set(flags "-O2 -g -D_FORTIFY_SOURCE=3 -fstack-protector-strong")
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK_DIR}" -G "${GENERATOR}"
        "-DCMAKE_CXX_COMPILER=${COMPILER}" -DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=${flags}"
        -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS "${WORK_DIR}/compile_commands.json" commands REGEX "\"command\":")
list(LENGTH commands count)
if(count EQUAL 0)
    message(FATAL_ERROR "the build has no compile commands")
endif()
foreach(command IN LISTS commands)
    string(FIND "${command}" " ${flags} " given)
    if(given EQUAL -1)
        message(FATAL_ERROR "a compile command lacks the flags given:\n${command}")
    endif()
    # The arithmetic, and the code it may be inlined into, rounds term by term.
    if(command MATCHES "/(complex|dialogue)/[a-z_]+\\.cpp\"" AND
            NOT command MATCHES " -ffp-contract=off ")
        message(FATAL_ERROR "a compile command of the arithmetic lacks -ffp-contract=off:\n"
            "${command}")
    endif()
    if(command MATCHES "(-U_FORTIFY_SOURCE|-D_FORTIFY_SOURCE=[^3]| -O[013s] | -DNDEBUG)")
        message(FATAL_ERROR "a compile command overrides the flags given with "
            "${CMAKE_MATCH_1}:\n${command}")
    endif()
endforeach()
