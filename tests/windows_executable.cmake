# Checks that a Windows build of the calculator is a console program that runs alone and asks
# for no more rights than its user has.
#
#   cmake -DPROGRAM=... -DOBJDUMP=... -DWINDRES=... -P windows_executable.cmake

execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}"
    OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}")
endif()
if(NOT headers MATCHES "Subsystem[\t ]+[0-9a-f]+[\t ]+\\(Windows CUI\\)")
    message(FATAL_ERROR "${PROGRAM} is not a console program")
endif()
# The runtime libraries of MinGW are all named lib*.dll; the system's own DLLs are not.
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
foreach(import IN LISTS imports)
    if(import MATCHES "DLL Name: [Ll][Ii][Bb]")
        message(FATAL_ERROR "${PROGRAM} needs a MinGW runtime library: ${import}")
    endif()
endforeach()

execute_process(COMMAND "${WINDRES}" -i "${PROGRAM}" -O rc
    OUTPUT_VARIABLE resources RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${WINDRES} cannot read the resources of ${PROGRAM}")
endif()
# The application manifest is resource 1 of type 24; windres doubles the quotes inside it.
string(FIND "${resources}" "\n1 24 " manifest_at)
if(manifest_at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} has no application manifest")
endif()
string(SUBSTRING "${resources}" ${manifest_at} -1 manifest)
string(FIND "${manifest}" "\nEND" manifest_end)
string(SUBSTRING "${manifest}" 0 ${manifest_end} manifest)
if(NOT manifest MATCHES "<requestedExecutionLevel level=\"\"asInvoker\"\" uiAccess=\"\"false\"\"/>")
    message(FATAL_ERROR "the manifest of ${PROGRAM} does not ask to run as its invoker:\n${manifest}")
endif()
