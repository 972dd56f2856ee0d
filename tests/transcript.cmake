# Runs the calculator on a fixture's input and checks what it writes to standard output and to
# standard error, byte for byte, and its exit status.
#
#   cmake -DPROGRAM=... [-DEMULATOR=...] [-DARGUMENTS=...] -DINPUT=... -DEXPECTED=...
#         [-DFIXTURE=...] [-DERRORS=...] [-DSTATUS=...] [-DLINE_END=CRLF] -DSECONDS=...
#         -DWORK_DIR=... [-DCUTS=ON] -P transcript.cmake
#
# EXPECTED and ERRORS, the expected standard output and standard error, are written with LF line
# ends; LINE_END=CRLF expects what a text-mode stream writes on Windows instead. Without ERRORS
# nothing is expected on standard error; without STATUS the status is expected to be 0. FIXTURE
# names the fixture that EXPECTED was made from, in the messages. With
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

# Runs the program on the file input_file; sets output, in hexadecimal, the status it ended with,
# and failure, empty when that is the expected status and standard error is the one expected.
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
    set(status "${status}" PARENT_SCOPE)
    if(NOT status STREQUAL expected_status)
        set(failure "the exit status is ${status}, not ${expected_status}." PARENT_SCOPE)
    elseif(NOT errors STREQUAL expected_errors)
        set(failure "standard error is not the one expected." PARENT_SCOPE)
    else()
        set(failure "" PARENT_SCOPE)
    endif()
endfunction()

# Sets start and size to where line number index (from 0) of the hexadecimal text lies in it, in
# bytes, its line end left out.
function(line_bounds hex index start_variable size_variable)
    string(LENGTH "${hex}" length)
    set(at 0)
    set(line 0)
    set(start 0)
    set(end ${length})
    while(at LESS length)
        string(SUBSTRING "${hex}" ${at} 2 byte)
        if(byte STREQUAL "0a")
            if(line EQUAL index)
                set(end ${at})
                break()
            endif()
            math(EXPR line "${line} + 1")
            math(EXPR start "${at} + 2")
        endif()
        math(EXPR at "${at} + 2")
    endwhile()
    if(line LESS index)
        set(start ${length})
    endif()
    math(EXPR start "${start} / 2")
    math(EXPR size "(${end} - ${start} * 2) / 2")
    if(size LESS 0)
        set(size 0)
    endif()
    set(${start_variable} ${start} PARENT_SCOPE)
    set(${size_variable} ${size} PARENT_SCOPE)
endfunction()

# Sets variable to line number index of the file whose hexadecimal text is hex, CRs left out and
# tabs shown as \t.
function(read_line file hex index variable)
    line_bounds("${hex}" ${index} start size)
    set(text "")
    if(size GREATER 0)
        file(READ "${file}" text OFFSET ${start} LIMIT ${size})
    endif()
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# Stops the test, showing the output and standard error in full, the exit status, and the line
# where the output first departs from what was expected beside the line expected there.
function(fail why)
    string(LENGTH "${output}" length)
    set(offset 0)
    set(line 0)
    while(offset LESS length)
        string(SUBSTRING "${output}" ${offset} 2 written_byte)
        string(SUBSTRING "${expected}" ${offset} 2 expected_byte)
        if(NOT written_byte STREQUAL expected_byte)
            break()
        endif()
        if(written_byte STREQUAL "0a")
            math(EXPR line "${line} + 1")
        endif()
        math(EXPR offset "${offset} + 2")
    endwhile()
    math(EXPR offset "${offset} / 2")
    math(EXPR line_number "${line} + 1")
    foreach(stream IN ITEMS output errors)
        file(READ "${WORK_DIR}/${stream}" text)
        string(REPLACE "\r" "" text "${text}")
        string(REPLACE "\t" "\\t" text "${text}")
        set(${stream}_text "${text}")
    endforeach()
    message("---- the output, CRs left out:\n${output_text}\n---- standard error, CRs left out:\n"
        "${errors_text}\n---- the exit status: ${status}")
    read_line("${WORK_DIR}/output" "${output}" ${line} written_line)
    file(READ "${EXPECTED}" fixture_hex HEX)
    read_line("${EXPECTED}" "${fixture_hex}" ${line} expected_line)
    if(NOT DEFINED FIXTURE)
        set(FIXTURE "${EXPECTED}")
    endif()
    if(output STREQUAL expected)
        message(FATAL_ERROR "${why} The output is ${FIXTURE}, as expected.")
    endif()
    message(FATAL_ERROR "${why} The output departs from ${FIXTURE} at byte ${offset}, in line "
        "${line_number}:\n  expected: ${expected_line}\n  written:  ${written_line}")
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
