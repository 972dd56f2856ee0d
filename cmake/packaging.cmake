# Release packages named with the project's version: for Windows a .zip and an installer, for
# Linux a .tar.gz named with its processor and a Debian package. Each gets a SHA-256 checksum
# beside it.
set(CPACK_PACKAGE_VENDOR "the complexcalc authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for complex numbers in a text console")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# CPack installs the one component there is by its name, so that its own install writes a list of
# its files apart from install_manifest.txt, which lists what cmake --install put where the user
# asked, and which the user may remove by.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
if(WIN32)
    set(CPACK_GENERATOR ZIP NSIS External)
elseif(COMPLEXCALC_RPM)
    set(CPACK_GENERATOR RPM)
else()
    set(CPACK_GENERATOR TGZ)
    set(CPACK_SYSTEM_NAME "linux-${CMAKE_SYSTEM_PROCESSOR}")
endif()
set(COMPLEXCALC_DESCRIPTION
    "complexcalc asks for two complex numbers, each as a pair of whole numbers,\n"
    "and writes their sum, difference or product, picked from a numbered menu,\n"
    "in the form re+imi. Its prompts are Persian written in Latin letters. On a\n"
    "terminal it shows black text on a cyan background and gives the terminal\n"
    "back in its own colours however it ends.")
string(JOIN "" COMPLEXCALC_DESCRIPTION ${COMPLEXCALC_DESCRIPTION})

# The Windows installer: a 64-bit program that installs into Program Files, with a Start-menu
# shortcut that opens the calculator in a console window, and an uninstaller under Apps & features.
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${PROJECT_NAME})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${PROJECT_NAME})
set(CPACK_PACKAGE_EXECUTABLES complexcalc complexcalc)
set(CPACK_NSIS_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_NSIS_DISPLAY_NAME ${PROJECT_NAME})
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# NSIS would keep each packed file's modification time, which differs from one checkout or build
# to the next: the installer is to be the same bytes from the same sources.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/dialogue/windows/complexcalc.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/dialogue/windows/complexcalc.ico")
# CPack writes the value into its own configuration, which reads it again: the backslash is doubled
# twice.
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\complexcalc.exe")

# The MSI, for administrators who deploy software to many machines: CPack stages the files, and
# wixl makes the package of them (cmake/msi/).
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${PROJECT_SOURCE_DIR}/cmake/msi/msi.cmake")
set(CPACK_COMPLEXCALC_MSI_DIR "${PROJECT_SOURCE_DIR}/cmake/msi")
set(CPACK_COMPLEXCALC_ICON "${PROJECT_SOURCE_DIR}/dialogue/windows/complexcalc.ico")

# The Debian package, as Debian's policy wants it: see cmake/debian/.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "complexcalc maintainers <maintainers@complexcalc.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${COMPLEXCALC_DESCRIPTION}")

# The RPM, for Fedora, RHEL and openSUSE: its requirements found by rpmbuild, its changelog made
# from the Debian one, its folders 0755 and owned by root whatever the umask, and the same bytes
# from the same sources: the build time and the files' times are SOURCE_DATE_EPOCH, and the build
# host is no machine's name.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_URL "https://complexcalc.org")
set(CPACK_RPM_PACKAGE_GROUP "Applications/Engineering")
set(CPACK_RPM_PACKAGE_SUMMARY "Calculator for complex numbers in a text console")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${COMPLEXCALC_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
include(cmake/rpm/changelog.cmake)
complexcalc_rpm_changelog("${PROJECT_SOURCE_DIR}/cmake/debian/changelog"
    "${PROJECT_BINARY_DIR}/rpm/changelog" ${CPACK_RPM_PACKAGE_RELEASE})
set(CPACK_RPM_CHANGELOG_FILE "${PROJECT_BINARY_DIR}/rpm/changelog")
set(CPACK_RPM_DEFAULT_USER root)
set(CPACK_RPM_DEFAULT_GROUP root)
set(CPACK_RPM_DEFAULT_DIR_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_RPM_USER_FILELIST
    "%license /usr/${CMAKE_INSTALL_DATAROOTDIR}/licenses/${PROJECT_NAME}/LICENSE"
    "%doc /usr/${CMAKE_INSTALL_DOCDIR}/README.md")
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/licenses)
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define packager ${CPACK_DEBIAN_PACKAGE_MAINTAINER}
%define _build_id_links none")
include(CPack)
