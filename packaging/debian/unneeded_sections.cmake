# Run by CPack before it packs the staged files: the Debian package's program loses the .comment
# section, the compilers' and libraries' notes of their versions, which lintian finds unneeded and
# stripping leaves.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*/bin/complexcalc")
foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_COMPLEXCALC_OBJCOPY}" --remove-section=.comment "${program}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
