# The same sources give the same bytes wherever the tree lies: no path of the source or build tree
# is written into what is built.
add_library(complexcalc_reproducible INTERFACE)
if(NOT MSVC)
    target_compile_options(complexcalc_reproducible INTERFACE
        "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
        "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
endif()
