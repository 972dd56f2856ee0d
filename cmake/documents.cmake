# What goes beside the program: the README and the licence everywhere; on Linux also the manual
# page and, in the form Debian's policy wants, the copyright and the changelog, both compressed
# with gzip -9n, as Debian does, so that the same sources give the same files.
if(WIN32)
    # Windows users look for these beside the program's folder.
    install(FILES README.md LICENSE DESTINATION .)
    return()
endif()
# An RPM keeps the licence apart, where its %license puts it, and has a changelog of its own.
if(COMPLEXCALC_RPM)
    install(FILES README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
    install(FILES LICENSE DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/licenses/${PROJECT_NAME}")
else()
    install(FILES README.md LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()

# The licence as a paragraph of Debian's machine-readable copyright format.
string(REGEX REPLACE "^Copyright \\(c\\) " "" copyright_holder "${COMPLEXCALC_COPYRIGHT}")
file(STRINGS LICENSE licence_lines)
list(SUBLIST licence_lines 4 -1 licence_lines)
set(licence_text "")
foreach(line IN LISTS licence_lines)
    if(line STREQUAL "")
        set(line ".")
    endif()
    string(APPEND licence_text " ${line}\n")
endforeach()
file(WRITE "${PROJECT_BINARY_DIR}/debian/copyright"
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: ${PROJECT_NAME}\n\n"
    "Files: *\nCopyright: ${copyright_holder}\nLicense: Expat\n${licence_text}")
if(NOT COMPLEXCALC_RPM)
    install(FILES "${PROJECT_BINARY_DIR}/debian/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()

find_program(COMPLEXCALC_GZIP gzip REQUIRED DOC "gzip, which compresses the manual page")
set(compressed "")
foreach(document IN ITEMS
        "${PROJECT_SOURCE_DIR}/cmake/debian/changelog"
        "${PROJECT_BINARY_DIR}/dialogue/complexcalc.1")
    get_filename_component(name "${document}" NAME)
    set(output "${PROJECT_BINARY_DIR}/documents/${name}.gz")
    add_custom_command(OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/documents"
        COMMAND "${CMAKE_COMMAND}" -E copy "${document}" "${PROJECT_BINARY_DIR}/documents/${name}"
        COMMAND "${COMPLEXCALC_GZIP}" -9nf "${PROJECT_BINARY_DIR}/documents/${name}"
        DEPENDS "${document}" VERBATIM)
    list(APPEND compressed "${output}")
endforeach()
add_custom_target(complexcalc_documents ALL DEPENDS ${compressed})
if(NOT COMPLEXCALC_RPM)
    install(FILES "${PROJECT_BINARY_DIR}/documents/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()
install(FILES "${PROJECT_BINARY_DIR}/documents/complexcalc.1.gz"
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
