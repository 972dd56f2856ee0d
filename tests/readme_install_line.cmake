# Checks that one of the README's `sudo apt-get install` lines names exactly the Debian packages
# that CI installs, which .ci/packages lists one a line, with the cross compiler g++-TRIPLET of
# every Debian architecture in packaging/debian/architectures but the first, the machine's own, in
# any order; and that every other such line names only packages of those, so that CI has what each
# of the README's commands needs.
#
#   cmake -DREADME=README.md -DPACKAGES=.ci/packages
#         -DARCHITECTURES=packaging/debian/architectures -P readme_install_line.cmake
cmake_policy(VERSION 3.25)
file(STRINGS "${PACKAGES}" wanted)
file(STRINGS "${ARCHITECTURES}" architectures REGEX "^[a-z]")
list(POP_FRONT architectures)
foreach(architecture IN LISTS architectures)
    string(REGEX REPLACE "^[^ ]+ +([^ ]+) .*" "g++-\\1" compiler "${architecture}")
    list(APPEND wanted "${compiler}")
endforeach()
list(SORT wanted)
file(STRINGS "${README}" lines REGEX "^sudo apt-get install ")
set(full_line_found FALSE)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^sudo apt-get install ([^&]*).*" "\\1" named "${line}")
    separate_arguments(named UNIX_COMMAND "${named}")
    list(SORT named)
    if(named STREQUAL wanted)
        set(full_line_found TRUE)
    endif()
    foreach(package IN LISTS named)
        if(NOT package IN_LIST wanted)
            message(FATAL_ERROR "the README installs ${package}, which CI does not: ${line}")
        endif()
    endforeach()
endforeach()
if(NOT full_line_found)
    list(JOIN wanted " " wanted)
    message(FATAL_ERROR "no line of ${README} is `sudo apt-get install ${wanted}`, in any order")
endif()
