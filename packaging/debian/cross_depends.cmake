# Works out what a cross build's Debian package depends on, as dpkg-shlibdeps does for a native
# one, before CPack makes the package. dpkg-shlibdeps finds the program's libraries in the cross
# toolchain's tree, whose packages name the libraries' own packages with the architecture
# (libc6:armel), or are the cross toolchain's (libgcc-s1-armel-cross): on its own architecture,
# the package depends on the libraries' own packages (libc6, libgcc-s1).
if(CPACK_GENERATOR STREQUAL "DEB")
    set(work "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/cross_depends")
    file(REMOVE_RECURSE "${work}")
    file(MAKE_DIRECTORY "${work}/debian")
    file(WRITE "${work}/debian/control" "")
    list(TRANSFORM CPACK_COMPLEXCALC_LIBRARIES PREPEND -l OUTPUT_VARIABLE folders)
    execute_process(COMMAND dpkg-shlibdeps -O ${folders} "${CPACK_COMPLEXCALC_PROGRAM}"
        WORKING_DIRECTORY "${work}" OUTPUT_VARIABLE found ERROR_VARIABLE complaints
        RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-shlibdeps failed:\n${complaints}")
    endif()
    string(REGEX REPLACE "^.*Depends=" "" depends "${found}")
    string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}" "" depends "${depends}")
    string(REPLACE "-${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}-cross" "" depends "${depends}")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
endif()
