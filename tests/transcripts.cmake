# The transcript tests: whole dialogues and command lines, each run on a fixture's input and
# checked byte for byte. The build's own program runs them, and so does each package's, once
# installed; the expected fixtures are written to tests/transcripts/ in the build folder.

set(complexcalc_inputs "${PROJECT_SOURCE_DIR}/tests/transcripts")
set(complexcalc_expected "${PROJECT_BINARY_DIR}/tests/transcripts")

# The expected transcripts hold the banner address and the version as placeholders, filled in
# with this build's. configure_file would end a last line that has no line end, so each is copied
# by hand, and the build is configured again when one changes.
file(GLOB fixtures CONFIGURE_DEPENDS "${complexcalc_inputs}/*.out")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${fixtures})
foreach(fixture IN LISTS fixtures)
    get_filename_component(name "${fixture}" NAME)
    file(READ "${fixture}" text)
    string(REPLACE "@COMPLEXCALC_BANNER_ADDRESS@" "${COMPLEXCALC_BANNER_ADDRESS}" text "${text}")
    string(REPLACE "@PROJECT_VERSION@" "${PROJECT_VERSION}" text "${text}")
    file(WRITE "${complexcalc_expected}/${name}" "${text}")
endforeach()

# Dialogues of one pass whose input is the point: each writes what transcripts/sum.out holds but
# for its result line, transcripts/<name>.in and its result.
set(one_pass_results
    "difference|-2+-2i" "product|-5+10i" "one_line|-5+10i" "crlf|-5+10i" "limits|0+-9.22337e+18i"
    "signs_and_zeros|-10+-14i" "glued_signs|4+-2i" "letters_after_zero|4+6i"
    "blank_lines|4+6i" "after_last_line|4+6i")
file(READ "${complexcalc_expected}/sum.out" sum)
set(one_pass_names "")
foreach(row IN LISTS one_pass_results)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 name)
    list(GET row 1 result)
    string(REPLACE "\n4+6i\n" "\n${result}\n" text "${sum}")
    file(WRITE "${complexcalc_expected}/${name}.out" "${text}")
    list(APPEND one_pass_names ${name})
    set(fixture_of_${name} "tests/transcripts/sum.out with the result ${result}")
endforeach()

# Under an emulator a program starts slowly, and Wine's first start in a new prefix makes the
# prefix first, which takes tens of seconds. Natively the calculator ends at once.
if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(transcript_seconds 120)
else()
    set(transcript_seconds 1)
endif()
# A Windows program writes its line ends as CR LF.
if(WIN32)
    set(line_end CRLF)
else()
    set(line_end LF)
endif()

# complexcalc_add_transcript_tests(program [PREFIX prefix] [FIXTURE fixture]) adds every
# transcript test, run by the program; their names start with the prefix (transcript. without
# one), and each needs the CTest fixture where one is named.
function(complexcalc_add_transcript_tests program)
    cmake_parse_arguments(PARSE_ARGV 1 all "" "PREFIX;FIXTURE" "")
    if(NOT all_PREFIX)
        set(all_PREFIX transcript.)
    endif()

    # add_transcript_test(name INPUT in OUTPUT out [ERRORS err] [STATUS n] [ARGUMENTS ...] [CUTS])
    # runs the program on transcripts/<in>.in and expects transcripts/<out>.out on standard
    # output, transcripts/<err>.err on standard error (nothing without ERRORS) and the status n
    # (0 without).
    function(add_transcript_test name)
        cmake_parse_arguments(PARSE_ARGV 1 test "CUTS" "INPUT;OUTPUT;ERRORS;STATUS" "ARGUMENTS")
        set(options "")
        if(test_STATUS)
            set(options "-DSTATUS=${test_STATUS}")
        endif()
        if(test_ERRORS)
            list(APPEND options "-DERRORS=${complexcalc_inputs}/${test_ERRORS}.err")
        endif()
        if(test_CUTS)
            list(APPEND options -DCUTS=ON)
        endif()
        set(test_name "${all_PREFIX}${name}")
        set(fixture "tests/transcripts/${test_OUTPUT}.out")
        if(DEFINED fixture_of_${test_OUTPUT})
            set(fixture "${fixture_of_${test_OUTPUT}}")
        endif()
        add_test(NAME ${test_name} COMMAND "${CMAKE_COMMAND}"
            "-DPROGRAM=${program}" "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            "-DARGUMENTS=${test_ARGUMENTS}"
            "-DINPUT=${complexcalc_inputs}/${test_INPUT}.in"
            "-DEXPECTED=${complexcalc_expected}/${test_OUTPUT}.out" "-DFIXTURE=${fixture}"
            -DLINE_END=${line_end} -DSECONDS=${transcript_seconds}
            "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/${test_name}" ${options}
            -P "${PROJECT_SOURCE_DIR}/tests/transcript.cmake")
        if(all_FIXTURE)
            set_tests_properties(${test_name} PROPERTIES FIXTURES_REQUIRED ${all_FIXTURE})
        endif()
    endfunction()

    # Whole dialogues, each ending normally or at the end of its input.
    foreach(name IN ITEMS sum two_passes no_result empty ${one_pass_names})
        add_transcript_test(${name} INPUT ${name} OUTPUT ${name})
    endforeach()
    add_transcript_test(two_passes_cut_short INPUT two_passes OUTPUT two_passes CUTS)

    # An answer that is not a whole number in range ends the dialogue, named on standard error.
    foreach(name IN ITEMS
            letter decimal glued_letters above_range below_range lone_minus lone_plus long_number
            control_characters letter_after_choice)
        add_transcript_test(${name} INPUT ${name} OUTPUT ${name} ERRORS ${name} STATUS 1)
    endforeach()

    # The command line: no dialogue, whatever the input holds.
    set(help_switches --help -h)
    if(WIN32)
        list(APPEND help_switches /?)
    endif()
    foreach(switch IN LISTS help_switches)
        add_transcript_test(option${switch} INPUT sum OUTPUT help ARGUMENTS ${switch})
    endforeach()
    add_transcript_test(option--version INPUT sum OUTPUT version ARGUMENTS --version)
    add_transcript_test(option--help_then_more INPUT sum OUTPUT help ARGUMENTS --help x)

    # Any other argument is ignored, also one that would be an option first; the command line's
    # unit test decides every other case.
    add_transcript_test(ignored_arguments INPUT sum OUTPUT sum ARGUMENTS x --help)

    # Expressions from the command line, in place of the dialogue, whatever the input holds: the
    # same bytes on every build. After an expression that cannot be evaluated, nothing more is
    # evaluated; arguments that are not all expressions are a usage error.
    set(expressions
        -e "1" --eval ".5" "--eval=2.5E-3" -e "2e3" --eval "1e10" "--eval=2i" -e "3.5j" --eval
        "j*j" "--eval=(1+2j)*(3+4j)" -e " 3 - 4i " --eval "1+2*3" "--eval=8/2/2" -e "2^3^2" --eval
        "-2^2" "--eval=2^-1" -e "(1+i)^8" --eval "i^4" "--eval=(1+i)^-2" -e "(1+2i)/(3+4i)" --eval
        "1/(1e300+1e300i)" "--eval=1/i" -e "(2147483647-2147483648i)*(2147483647-2147483646i)"
        --eval "(0+1i)*(-5+0i)" "--eval=re(3+4i)" -e "im(3+4i)" --eval "abs(3+4i)" "--eval=arg(-1)"
        -e "conj(3)" --eval "conj(3+4i)" "--eval=sqrt(-4)" -e "exp(0)" --eval "log(-1)"
        "--eval=abs(sqrt(3+4i))" -e "e^(i*pi)" -e "sin(1e22)" -e "exp(i*1e22)" -e "2**0.5"
        -e "(-8)^(1/3)" -e "i^i" -e "asin(2)" -e "acos(2)" -e "atanh(2)" -e "log(0.6+0.8i)"
        -e "tan(pi/2)" -e "2^-1074" -e "(1+2i)^3" -e "1E-2J")
    add_transcript_test(expressions INPUT sum OUTPUT expressions ARGUMENTS ${expressions})
    add_transcript_test(expression_error INPUT sum OUTPUT expression_error ERRORS expression_error
        STATUS 1 ARGUMENTS -e 1+1 --eval=2*3 -e "(1+2i" -e 4)
    # A long expression is shown by the 40 bytes around where it went wrong.
    add_transcript_test(expression_error_cut INPUT sum OUTPUT nothing ERRORS expression_error_cut
        STATUS 1 ARGUMENTS
        -e "1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20)+21+22+23+24+25+26+27+28+29")
    # Files of expressions and assignments, one a line, named or as standard input, and together
    # with -e, sharing their names; and the digits of every result.
    add_transcript_test(calculation INPUT sum OUTPUT calculation
        ARGUMENTS -f "${complexcalc_inputs}/calculation.in")
    add_transcript_test(calculation_piped INPUT calculation OUTPUT calculation ARGUMENTS --file -)
    add_transcript_test(calculation_together INPUT calculation OUTPUT calculation_together
        ARGUMENTS -e "w = 2" --file=- -e w*ans)
    add_transcript_test(calculation_error INPUT calculation_error OUTPUT calculation_error
        ERRORS calculation_error STATUS 1 ARGUMENTS -f- -e 1)
    # The prompt, from a file or pipe, reads as -f - does: no prompt, and the first error ends it.
    add_transcript_test(prompt_piped INPUT calculation OUTPUT calculation ARGUMENTS -i)
    add_transcript_test(prompt_piped_error INPUT calculation_error OUTPUT calculation_error
        ERRORS calculation_error STATUS 1 ARGUMENTS --interactive -e 1)
    # A circuit in phasors, degrees, || and prefixes, written as re+imi and in polar form; a
    # character that no expression takes, refused by its code point.
    add_transcript_test(circuits INPUT sum OUTPUT circuits
        ARGUMENTS -f "${complexcalc_inputs}/circuits.in")
    add_transcript_test(circuits_polar INPUT sum OUTPUT circuits_polar
        ARGUMENTS --polar -f "${complexcalc_inputs}/circuits.in")
    # Functions of several arguments, and every n-th root, a line each.
    add_transcript_test(several INPUT sum OUTPUT several
        ARGUMENTS -f "${complexcalc_inputs}/several.in")
    # Functions of one's own, defined in a file and called from it and from -e.
    add_transcript_test(own_functions INPUT sum OUTPUT own_functions
        ARGUMENTS -f "${complexcalc_inputs}/own_functions.in")
    add_transcript_test(characters_error INPUT characters_error OUTPUT nothing
        ERRORS characters_error STATUS 1 ARGUMENTS -f -)
    add_transcript_test(assignment_refused INPUT sum OUTPUT nothing ERRORS assignment_refused
        STATUS 1 ARGUMENTS -e "pi = 3")
    add_transcript_test(answer_missing INPUT sum OUTPUT nothing ERRORS answer_missing STATUS 1
        ARGUMENTS -e "x = 1" -e 2*ans)
    add_transcript_test(digits INPUT sum OUTPUT digits
        ARGUMENTS -d 17 -e 0.1+0.2 --digits=17 -e pi -d17 -e 2^0.5)
    add_transcript_test(digits_in_order INPUT sum OUTPUT digits_in_order
        ARGUMENTS -d 1 -e pi -d 3 -e pi --digits=shortest -e 0.1+0.2 -e pi)
    add_transcript_test(expression_without_expression INPUT sum OUTPUT nothing
        ERRORS usage_missing_value STATUS 2 ARGUMENTS -e 1 -e)
    add_transcript_test(expression_then_another_argument INPUT sum OUTPUT nothing
        ERRORS usage_unexpected_argument STATUS 2 ARGUMENTS -e 1 --help)
endfunction()
