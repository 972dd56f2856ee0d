# complexcalc_gzip(DOCUMENT VARIABLE) compresses a copy of DOCUMENT in the build with gzip -9n, as
# Debian compresses documents, so that the same sources give the same bytes, and sets VARIABLE to
# the compressed file, which every build makes.
find_program(COMPLEXCALC_GZIP gzip REQUIRED DOC "gzip, which compresses the manual page")
function(complexcalc_gzip document variable)
    get_filename_component(name "${document}" NAME)
    set(folder "${PROJECT_BINARY_DIR}/documents")
    set(compressed "${folder}/${name}.gz")
    add_custom_command(OUTPUT "${compressed}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${document}" "${folder}/${name}"
        COMMAND "${COMPLEXCALC_GZIP}" -9nf "${folder}/${name}"
        DEPENDS "${document}" VERBATIM)
    string(MAKE_C_IDENTIFIER "complexcalc_${name}" target)
    add_custom_target(${target} ALL DEPENDS "${compressed}")
    set(${variable} "${compressed}" PARENT_SCOPE)
endfunction()
