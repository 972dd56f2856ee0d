# Checks that a Windows build of the calculator is a console program that runs alone, asks for no
# more rights than its user has, names the versions of Windows it is made for, is hardened as the
# Linux builds are, and carries its icon and its version for Explorer to show.
#
#   cmake -DPROGRAM=... -DOBJDUMP=... -DWINDRES=... -DVERSION=... -DCOPYRIGHT=...
#         -P windows_executable.cmake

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

# Loaded at a random address, with no code run from its data, and a 64-bit program also above
# 4 GiB; and its functions check their stacks. A 32-bit program's C names take an underscore.
set(characteristics DYNAMIC_BASE NX_COMPAT)
set(underscore "_")
if(headers MATCHES "\nMagic[\t ]+020b[\t ]+\\(PE32\\+\\)")
    list(APPEND characteristics HIGH_ENTROPY_VA)
    set(underscore "")
elseif(NOT headers MATCHES "\nMagic[\t ]+010b[\t ]+\\(PE32\\)")
    message(FATAL_ERROR "${PROGRAM} is neither a 32-bit nor a 64-bit program")
endif()
foreach(characteristic IN LISTS characteristics)
    if(NOT headers MATCHES "DllCharacteristics[^\n]*\n([\t ]+[A-Z_]+\n)*[\t ]+${characteristic}\n")
        message(FATAL_ERROR "${PROGRAM} lacks ${characteristic}")
    endif()
endforeach()
# A 32-bit program may use the whole 4 GiB that a 64-bit Windows gives it.
if(underscore AND
        NOT headers MATCHES "\nCharacteristics[^\n]*\n([\t ]+[a-z0-9 ]+\n)*[\t ]+large address aware\n")
    message(FATAL_ERROR "${PROGRAM} is a 32-bit program that is not large-address aware")
endif()
# No section may be both written and run: objdump marks a section it may not write READONLY.
execute_process(COMMAND "${OBJDUMP}" -h "${PROGRAM}"
    OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read the sections of ${PROGRAM}")
endif()
string(REGEX MATCHALL "\n +[0-9]+ [^ ]+ [^\n]*\n[^\n]*" section_lines "${sections}")
foreach(section IN LISTS section_lines)
    if(section MATCHES "CODE" AND NOT section MATCHES "READONLY")
        message(FATAL_ERROR "${PROGRAM} has a section that is both writable and executable:${section}")
    endif()
endforeach()
execute_process(COMMAND "${OBJDUMP}" -d "${PROGRAM}"
    OUTPUT_VARIABLE code RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT code MATCHES "call[^\n]*<${underscore}__stack_chk_fail>")
    message(FATAL_ERROR "${PROGRAM} does not call the stack protector")
endif()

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
# It names every Windows it is made for, 7, 8, 8.1 and 10 (with 11), so that none of them runs it
# in a mode that mimics an older one.
foreach(windows IN ITEMS 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38
        1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a)
    if(NOT manifest MATCHES "<supportedOS Id=\"\"{${windows}}\"\"/>")
        message(FATAL_ERROR "the manifest of ${PROGRAM} does not name the Windows {${windows}}:\n${manifest}")
    endif()
endforeach()

# Explorer shows the first group icon as the program's: the one made from complexcalc.svg, in its
# four sizes (a width of 0 stands for 256).
string(REGEX MATCHALL "\n[0-9]+ 14 /\\* RT_GROUP_ICON \\*/" groups "${resources}")
list(LENGTH groups group_count)
# Its listing is six lines: a header, a comment, and one line for each size.
set(line "[^\n]*\n")
set(listing "${line}${line}${line}${line}${line}${line}")
if(NOT group_count EQUAL 1 OR
        NOT resources MATCHES "\n1 14 /\\* RT_GROUP_ICON \\*/\nBEGIN\n(${listing})END")
    message(FATAL_ERROR "${PROGRAM} has not one icon, its first:\n${groups}")
endif()
set(icon "${CMAKE_MATCH_1}")
foreach(size IN ITEMS "\\\\020\\\\020" "\\\\040\\\\040" "\\\\060\\\\060" "\\\\000\\\\000")
    if(NOT icon MATCHES "\"${size}\\\\000\\\\000\", 1, 32,")
        message(FATAL_ERROR "the icon of ${PROGRAM} lacks a size:\n${icon}")
    endif()
endforeach()

# The properties that Explorer shows, with the project's version and the licence's copyright.
string(REPLACE "." ", " numbers "${VERSION}")
set(properties
    " FILEVERSION ${numbers}, 0\n"
    " PRODUCTVERSION ${numbers}, 0\n"
    "VALUE \"FileDescription\", \"Complex number calculator\"\n"
    "VALUE \"FileVersion\", \"${VERSION}\"\n"
    "VALUE \"LegalCopyright\", \"${COPYRIGHT}\"\n"
    "VALUE \"OriginalFilename\", \"complexcalc.exe\"\n"
    "VALUE \"ProductName\", \"complexcalc\"\n"
    "VALUE \"ProductVersion\", \"${VERSION}\"\n")
foreach(property IN LISTS properties)
    string(FIND "${resources}" "${property}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the version resource of ${PROGRAM} lacks: ${property}")
    endif()
endforeach()
