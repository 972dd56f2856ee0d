# Checks that CMakePresets.json has, for each Debian architecture of packaging/debian/architectures
# but the machine's own, the presets its line names: a configure, build, test, package and workflow
# preset of its static program and of its Debian package (deb-ARCH), each configure preset with the
# architecture's GNU triplet; and that no preset names a triplet that is not on the list.
#
#   cmake -DPRESETS=CMakePresets.json -DARCHITECTURES=packaging/debian/architectures -P presets.cmake
cmake_policy(VERSION 3.25)
file(READ "${PRESETS}" presets)
file(STRINGS "${ARCHITECTURES}" lines REGEX "^[^#]")
list(POP_FRONT lines)

# The names of the presets of one kind, and the triplet that each configure preset sets.
set(kinds configurePresets buildPresets testPresets packagePresets workflowPresets)
foreach(kind IN LISTS kinds)
    set(${kind} "")
    string(JSON count LENGTH "${presets}" ${kind})
    math(EXPR last "${count} - 1")
    foreach(at RANGE ${last})
        string(JSON name GET "${presets}" ${kind} ${at} name)
        list(APPEND ${kind} "${name}")
        if(kind STREQUAL "configurePresets")
            string(JSON triplet ERROR_VARIABLE none
                GET "${presets}" ${kind} ${at} cacheVariables COMPLEXCALC_TRIPLET)
            if(none STREQUAL "NOTFOUND")
                set(triplet_of_${name} "${triplet}")
                list(APPEND named_triplets "${triplet}")
            endif()
        endif()
    endforeach()
endforeach()

set(problems "")
set(triplets "")
foreach(line IN LISTS lines)
    string(REGEX MATCHALL "[^ \t]+" words "${line}")
    list(GET words 0 architecture)
    list(GET words 1 triplet)
    list(GET words 2 static_preset)
    list(APPEND triplets "${triplet}")
    foreach(preset IN ITEMS "${static_preset}" "deb-${architecture}")
        foreach(kind IN LISTS kinds)
            if(NOT preset IN_LIST ${kind})
                string(APPEND problems "no ${kind} entry '${preset}' for ${architecture}\n")
            endif()
        endforeach()
        if(NOT "${triplet_of_${preset}}" STREQUAL "${triplet}")
            string(APPEND problems
                "'${preset}' builds for '${triplet_of_${preset}}', not ${architecture}'s ${triplet}\n")
        endif()
    endforeach()
endforeach()
foreach(triplet IN LISTS named_triplets)
    if(NOT triplet IN_LIST triplets)
        string(APPEND problems "a preset builds for ${triplet}, which no architecture has\n")
    endif()
endforeach()
if(problems)
    message(FATAL_ERROR "the presets and the architectures disagree:\n${problems}")
endif()
