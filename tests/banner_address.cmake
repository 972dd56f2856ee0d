# Builds the calculator in a folder of its own with a banner address that holds what a string
# literal must escape, and checks that the banner shows it exactly as written; and checks that an
# address of two lines is refused when the build is configured.
#
#   cmake -DSOURCE=... -DGENERATOR=... -DCOMPILER=... -DWORK_DIR=... -P banner_address.cmake
set(address [=[www.example.com/"quoted"\back;slash$dollar'#]=])
set(build "${WORK_DIR}/escaped")
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${build}" -G "${GENERATOR}"
        "-DCMAKE_CXX_COMPILER=${COMPILER}" -DBUILD_TESTING=OFF
        "-DCOMPLEXCALC_BANNER_ADDRESS=${address}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" --target complexcalc
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${build}/program/complexcalc" INPUT_FILE /dev/null
    OUTPUT_VARIABLE shown COMMAND_ERROR_IS_FATAL ANY)
file(READ "${SOURCE}/tests/transcripts/empty.out" expected)
string(REPLACE "@COMPLEXCALC_BANNER_ADDRESS@" "${address}" expected "${expected}")
if(NOT shown STREQUAL expected)
    message(FATAL_ERROR "the banner does not show the address as written:\n${shown}")
endif()

execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK_DIR}/two_lines" -G "${GENERATOR}"
        "-DCMAKE_CXX_COMPILER=${COMPILER}" -DBUILD_TESTING=OFF "-DCOMPLEXCALC_BANNER_ADDRESS=a\rb"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE complaint)
if(status EQUAL 0 OR NOT complaint MATCHES "must be one line")
    message(FATAL_ERROR "a banner address of two lines was taken:\n${complaint}")
endif()
