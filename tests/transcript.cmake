# Runs the calculator on a fixture's input and checks what it writes to standard output, byte for
# byte, and its exit status.
#
#   cmake -DPROGRAM=... [-DEMULATOR=...] -DINPUT=... -DEXPECTED=... [-DLINE_END=CRLF]
#         -DSECONDS=... [-DCUTS=ON] -P transcript.cmake
#
# EXPECTED is written with LF line ends; LINE_END=CRLF expects what a text-mode stream writes on
# Windows instead. With CUTS=ON the program is run once for every cut of the input after a whole
# number of its tokens, as if input ended there; each run must end on its own within SECONDS, exit
# 0, and write a prefix of EXPECTED.

foreach(variable IN ITEMS PROGRAM INPUT EXPECTED SECONDS)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "transcript.cmake: ${variable} is not set")
    endif()
endforeach()

file(READ "${EXPECTED}" expected)
if(LINE_END STREQUAL "CRLF")
    string(REPLACE "\n" "\r\n" expected "${expected}")
endif()

# Runs the program on the file input_file; sets output and failure (empty when it exited 0).
function(run input_file)
    execute_process(
        COMMAND ${EMULATOR} "${PROGRAM}"
        INPUT_FILE "${input_file}"
        OUTPUT_VARIABLE out
        RESULT_VARIABLE status
        TIMEOUT ${SECONDS})
    set(output "${out}" PARENT_SCOPE)
    if(status STREQUAL "0")
        set(failure "" PARENT_SCOPE)
    else()
        set(failure "exit status: ${status}" PARENT_SCOPE)
    endif()
endfunction()

function(show what text)
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    message("---- ${what}:\n${text}\n----")
endfunction()

if(NOT CUTS)
    run("${INPUT}")
    if(failure)
        message(FATAL_ERROR "${failure}")
    endif()
    if(NOT output STREQUAL expected)
        show("expected" "${expected}")
        show("written" "${output}")
        message(FATAL_ERROR "the output differs from ${EXPECTED}")
    endif()
    return()
endif()

file(READ "${INPUT}" input)
string(REGEX MATCHALL "[^ \t\r\n]+" tokens "${input}")
list(LENGTH tokens count)
get_filename_component(cut_file "${INPUT}" NAME)
set(cut_file "${CMAKE_CURRENT_BINARY_DIR}/${cut_file}.cut")
set(cut "")
foreach(taken RANGE 0 ${count})
    if(taken GREATER 0)
        math(EXPR last "${taken} - 1")
        list(GET tokens ${last} token)
        string(APPEND cut "${token}\n")
    endif()
    file(WRITE "${cut_file}" "${cut}")
    run("${cut_file}")
    string(LENGTH "${output}" length)
    string(SUBSTRING "${expected}" 0 ${length} expected_start)
    if(failure OR NOT output STREQUAL expected_start)
        show("input" "${cut}")
        show("written" "${output}")
        message(FATAL_ERROR "input cut after ${taken} tokens: ${failure} "
            "(the output must be a prefix of ${EXPECTED})")
    endif()
endforeach()
file(REMOVE "${cut_file}")
