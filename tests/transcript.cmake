# Runs the calculator on a fixture's input and checks what it writes to standard output, byte for
# byte, and its exit status.
#
#   cmake -DPROGRAM=... [-DEMULATOR=...] -DINPUT=... -DEXPECTED=... [-DLINE_END=CRLF]
#         -DSECONDS=... -DWORK_DIR=... [-DCUTS=ON] -P transcript.cmake
#
# EXPECTED is written with LF line ends; LINE_END=CRLF expects what a text-mode stream writes on
# Windows instead. With CUTS=ON the program is run once for every cut of the input after a whole
# number of its tokens, as if input ended there; each run must end on its own within SECONDS, exit
# 0, and write a prefix of EXPECTED. WORK_DIR is a folder of this test's own for its files.
#
# Files are compared as hexadecimal text, since reading them as text would drop their CRs.

foreach(variable IN ITEMS PROGRAM INPUT EXPECTED SECONDS WORK_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "transcript.cmake: ${variable} is not set")
    endif()
endforeach()
file(MAKE_DIRECTORY "${WORK_DIR}")

file(READ "${EXPECTED}" expected HEX)
if(LINE_END STREQUAL "CRLF")
    string(REGEX MATCHALL ".." bytes "${expected}")
    list(TRANSFORM bytes REPLACE "^0a$" "0d0a")
    list(JOIN bytes "" expected)
endif()

# Runs the program on the file input_file; sets output, in hexadecimal, and failure, empty when
# it exited 0.
function(run input_file)
    set(output_file "${WORK_DIR}/output")
    execute_process(
        COMMAND ${EMULATOR} "${PROGRAM}"
        INPUT_FILE "${input_file}"
        OUTPUT_FILE "${output_file}"
        RESULT_VARIABLE status
        TIMEOUT ${SECONDS})
    file(READ "${output_file}" out HEX)
    set(output "${out}" PARENT_SCOPE)
    if(status STREQUAL "0")
        set(failure "" PARENT_SCOPE)
    else()
        set(failure "the exit status is ${status}." PARENT_SCOPE)
    endif()
endfunction()

# Stops the test, showing the output in full and where it first departs from what was expected.
function(fail why)
    string(LENGTH "${output}" length)
    set(offset 0)
    while(offset LESS length)
        string(SUBSTRING "${output}" ${offset} 2 written_byte)
        string(SUBSTRING "${expected}" ${offset} 2 expected_byte)
        if(NOT written_byte STREQUAL expected_byte)
            break()
        endif()
        math(EXPR offset "${offset} + 2")
    endwhile()
    math(EXPR offset "${offset} / 2")
    file(READ "${WORK_DIR}/output" text)
    string(REPLACE "\t" "\\t" text "${text}")
    message("---- the output, CRs left out:\n${text}\n----")
    message(FATAL_ERROR "${why} The output departs from ${EXPECTED} at byte ${offset}.")
endfunction()

if(NOT CUTS)
    run("${INPUT}")
    if(failure)
        fail("${failure}")
    endif()
    if(NOT output STREQUAL expected)
        fail("The output is not the one expected.")
    endif()
    return()
endif()

file(READ "${INPUT}" input)
string(REGEX MATCHALL "[^ \t\r\n]+" tokens "${input}")
list(LENGTH tokens count)
set(cut_file "${WORK_DIR}/input")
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
        if(NOT failure)
            set(failure "the output is no prefix of what the whole input gives.")
        endif()
        fail("With the input cut after ${taken} tokens, ${failure}")
    endif()
endforeach()
