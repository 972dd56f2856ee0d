# What each package holds of the install, read by CPack for each generator: the program and its
# manual page always; the README, which the Debian package holds compressed; the licence, which
# the Debian package holds in its copyright file instead; and Debian's copyright file and
# changelog, in the Debian package and the tarballs alone. A cross build's Debian package also
# works out its dependencies here.
set(project "${CPACK_COMPLEXCALC_BINARY_DIR};complexcalc")
set(CPACK_INSTALL_CMAKE_PROJECTS "${project};Unspecified;/")
if(CPACK_GENERATOR STREQUAL "DEB")
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${project};debian_readme;/")
else()
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${project};readme;/" "${project};licence;/")
endif()
if(CPACK_GENERATOR MATCHES "^(DEB|TGZ)$")
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${project};debian;/")
endif()
if(CPACK_COMPLEXCALC_CROSS_DEPENDS)
    include("${CPACK_COMPLEXCALC_CROSS_DEPENDS}")
endif()
