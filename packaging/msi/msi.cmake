# Makes the MSI from the files that CPack staged: run by CPack's External generator, or as
#   cmake -DCPACK_TEMPORARY_DIRECTORY=STAGED -DCPACK_PACKAGE_VERSION=V -DCPACK_PACKAGE_FILE_NAME=N
#         -DCPACK_COMPLEXCALC_MSI_DIR=DIR -DCPACK_COMPLEXCALC_ICON=ICON -P msi.cmake
# to make an MSI of another version from the same files. The UpgradeCode never changes, so that a
# later version replaces an earlier one. The ProductCode comes from the version
# alone and the PackageCode from the version and SOURCE_DATE_EPOCH, so that the same sources give
# the same MSI, and every file in it has the time SOURCE_DATE_EPOCH.
set(upgrade_code 629D292C-E56C-4DCD-AE9B-B6ACC1F223DF)
string(UUID product_code NAMESPACE ${upgrade_code} NAME "ProductCode ${CPACK_PACKAGE_VERSION}"
    TYPE SHA1 UPPER)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    string(TIMESTAMP epoch "%s" UTC)
endif()
string(UUID package_code NAMESPACE ${upgrade_code}
    NAME "PackageCode ${CPACK_PACKAGE_VERSION} ${epoch}" TYPE SHA1 UPPER)

find_program(wixl wixl REQUIRED)
find_program(touch touch REQUIRED)
# olefile is a package of the system's Python, which a Python of the user's own may lack.
foreach(candidate IN ITEMS python3 /usr/bin/python3)
    find_program(python NAMES ${candidate} NO_CACHE)
    execute_process(COMMAND "${python}" -c "import olefile" RESULT_VARIABLE missing
        OUTPUT_QUIET ERROR_QUIET)
    if(python AND NOT missing)
        break()
    endif()
    unset(python)
endforeach()
if(NOT python)
    message(FATAL_ERROR "the MSI needs Python's olefile: on Debian, install python3-olefile")
endif()

# wixl finds the files named in the source beside the source.
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
file(COPY "${CPACK_COMPLEXCALC_MSI_DIR}/complexcalc.wxs" "${CPACK_COMPLEXCALC_ICON}"
    DESTINATION "${staged}")
file(GLOB_RECURSE files "${staged}/*")
execute_process(COMMAND "${touch}" -d "@${epoch}" ${files} COMMAND_ERROR_IS_FATAL ANY)
set(msi "${staged}/${CPACK_PACKAGE_FILE_NAME}.msi")
execute_process(
    COMMAND "${wixl}" -a x64 -D "Version=${CPACK_PACKAGE_VERSION}" -D "UpgradeCode=${upgrade_code}"
        -D "ProductCode=${product_code}" -D "PackageCode=${package_code}" -o "${msi}"
        "${staged}/complexcalc.wxs"
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND "${python}" "${CPACK_COMPLEXCALC_MSI_DIR}/summary.py" "${msi}" ${package_code} ${epoch}
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${staged}/complexcalc.wxs" "${staged}/complexcalc.ico")
set(CPACK_EXTERNAL_BUILT_PACKAGES "${msi}")
