# Checks that a statically linked Linux build of the calculator needs no loader and no library,
# and has its relocations made at its start and then read-only: a static PIE where the C library
# has one (PIE ON), a plain static program otherwise.
#
#   cmake -DPROGRAM=... -DREADELF=... -DPIE=ON|OFF -P static_executable.cmake

execute_process(COMMAND "${READELF}" -h -l -d "${PROGRAM}"
    OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READELF} cannot read ${PROGRAM}")
endif()
if(headers MATCHES "INTERP|NEEDED")
    message(FATAL_ERROR "${PROGRAM} needs a loader or a library")
endif()
if(NOT headers MATCHES "GNU_RELRO")
    message(FATAL_ERROR "${PROGRAM} has no read-only relocations")
endif()
if(PIE)
    if(NOT headers MATCHES "Type:[\t ]*DYN")
        message(FATAL_ERROR "${PROGRAM} is no PIE")
    endif()
    if(NOT headers MATCHES "BIND_NOW|FLAGS_1[^\n]*NOW")
        message(FATAL_ERROR "${PROGRAM} binds lazily")
    endif()
elseif(NOT headers MATCHES "Type:[\t ]*EXEC")
    message(FATAL_ERROR "${PROGRAM} is not a plain static program")
endif()
