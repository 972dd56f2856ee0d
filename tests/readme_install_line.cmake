# Checks that one of the README's `sudo apt-get install` lines names exactly the Debian packages
# that CI installs, which .ci/packages lists one a line, in any order.
#
#   cmake -DREADME=README.md -DPACKAGES=.ci/packages -P readme_install_line.cmake
file(STRINGS "${PACKAGES}" wanted)
list(SORT wanted)
file(STRINGS "${README}" lines REGEX "^sudo apt-get install ")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^sudo apt-get install " "" named "${line}")
    separate_arguments(named UNIX_COMMAND "${named}")
    list(SORT named)
    if(named STREQUAL wanted)
        return()
    endif()
endforeach()
list(JOIN wanted " " wanted)
message(FATAL_ERROR "no line of ${README} is `sudo apt-get install ${wanted}`, in any order")
