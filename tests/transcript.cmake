# Runs the calculator on a fixture's input and checks what it writes to standard output and to
# standard error, byte for byte, and its exit status.
#
#   cmake -DPROGRAM=... [-DEMULATOR=...] [-DARGUMENTS=...] -DINPUT=... -DEXPECTED=...
#         [-DERRORS=...] [-DSTATUS=...] [-DLINE_END=CRLF] -DSECONDS=... -DWORK_DIR=...
#         [-DCUTS=ON] -P transcript.cmake
#
# EXPECTED and ERRORS, the expected standard output and standard error, are written with LF line
# ends; LINE_END=CRLF expects what a text-mode stream writes on Windows instead. Without ERRORS
# nothing is expected on standard error; without STATUS the status is expected to be 0. With
# CUTS=ON the program is run once for every cut of the input after a whole number of its tokens,
# as if input ended there; each run must end on its own within SECONDS, exit 0, and write a prefix
# of EXPECTED. WORK_DIR is a folder of this test's own for its files.
#
# Files are compared as hexadecimal text, since reading them as text would drop their CRs.

foreach(variable IN ITEMS PROGRAM INPUT EXPECTED SECONDS WORK_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "transcript.cmake: ${variable} is not set")
    endif()
endforeach()
if(NOT DEFINED STATUS)
    set(STATUS 0)
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")

# Reads a fixture into variable, in hexadecimal, with the line ends the program writes.
function(read_expected fixture variable)
    file(READ "${fixture}" bytes HEX)
    if(LINE_END STREQUAL "CRLF")
        string(REGEX MATCHALL ".." bytes "${bytes}")
        list(TRANSFORM bytes REPLACE "^0a$" "0d0a")
        list(JOIN bytes "" bytes)
    endif()
    set(${variable} "${bytes}" PARENT_SCOPE)
endfunction()

read_expected("${EXPECTED}" expected)
set(expected_errors "")
if(ERRORS)
    read_expected("${ERRORS}" expected_errors)
endif()

# Runs the program on the file input_file; sets output and errors, in hexadecimal, and failure,
# empty when it ended with the expected status and standard error.
function(run input_file expected_status)
    set(output_file "${WORK_DIR}/output")
    set(errors_file "${WORK_DIR}/errors")
    execute_process(
        COMMAND ${EMULATOR} "${PROGRAM}" ${ARGUMENTS}
        INPUT_FILE "${input_file}"
        OUTPUT_FILE "${output_file}"
        ERROR_FILE "${errors_file}"
        RESULT_VARIABLE status
        TIMEOUT ${SECONDS})
    file(READ "${output_file}" out HEX)
    file(READ "${errors_file}" errors HEX)
    set(output "${out}" PARENT_SCOPE)
    if(NOT status STREQUAL expected_status)
        set(failure "the exit status is ${status}, not ${expected_status}." PARENT_SCOPE)
    elseif(NOT errors STREQUAL expected_errors)
        file(READ "${errors_file}" text)
        set(failure "standard error is not the one expected:\n${text}" PARENT_SCOPE)
    else()
        set(failure "" PARENT_SCOPE)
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
    run("${INPUT}" ${STATUS})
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
    run("${cut_file}" 0)
    string(LENGTH "${output}" length)
    string(SUBSTRING "${expected}" 0 ${length} expected_start)
    if(failure OR NOT output STREQUAL expected_start)
        if(NOT failure)
            set(failure "the output is no prefix of what the whole input gives.")
        endif()
        fail("With the input cut after ${taken} tokens, ${failure}")
    endif()
endforeach()
