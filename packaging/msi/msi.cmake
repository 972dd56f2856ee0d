# Makes the MSI from the files that CPack staged: run by CPack's External generator, or as
#   cmake -DCPACK_TEMPORARY_DIRECTORY=STAGED -DCPACK_PACKAGE_VERSION=V -DCPACK_PACKAGE_FILE_NAME=N
#         -DCPACK_COMPLEXCALC_MSI_DIR=DIR -DCPACK_COMPLEXCALC_ICON=ICON
#         -DCPACK_COMPLEXCALC_MSI_ARCHITECTURE=x64|x86 -P msi.cmake
# to make an MSI of another version from the same files. Each architecture is a product of its
# own, which never changes its UpgradeCode, so that a later version replaces an earlier one, and
# whose components are its own, so that Windows can have both. The ProductCode comes from the
# version alone and the PackageCode from the version and SOURCE_DATE_EPOCH, so that the same
# sources give the same MSI, and every file in it has the time SOURCE_DATE_EPOCH.
if(CPACK_COMPLEXCALC_MSI_ARCHITECTURE STREQUAL "x64")
    set(name complexcalc)
    set(program_files ProgramFiles64Folder)
    set(win64 yes)
    set(upgrade_code 629D292C-E56C-4DCD-AE9B-B6ACC1F223DF)
    set(components Program 9951649F-1D4B-445A-9AAE-52506AA58193
        Documents D6D4A223-83C5-4692-9634-71417CDF3833
        StartMenuEntry B22731CA-F39F-4AFC-ACBB-A56F088BEF02)
elseif(CPACK_COMPLEXCALC_MSI_ARCHITECTURE STREQUAL "x86")
    set(name "complexcalc (32-bit)")
    set(program_files ProgramFilesFolder)
    set(win64 no)
    set(upgrade_code 8F6F07EC-DE85-4BE8-8FFA-E590754D84EA)
    set(components Program 05843F75-2038-4B33-A0BF-EBE5DA15AFCD
        Documents 99B388AB-9D99-4083-8130-59DECC328DCE
        StartMenuEntry D51E6D12-88AF-41E1-9EAB-C2DE8E465AC3)
else()
    message(FATAL_ERROR "Set CPACK_COMPLEXCALC_MSI_ARCHITECTURE to x64 or x86")
endif()
set(component_guids "")
while(components)
    list(POP_FRONT components component guid)
    list(APPEND component_guids -D "${component}Guid=${guid}")
endwhile()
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
    COMMAND "${wixl}" -a ${CPACK_COMPLEXCALC_MSI_ARCHITECTURE} -D "Name=${name}"
        -D "ProgramFiles=${program_files}" -D "Win64=${win64}" -D "Version=${CPACK_PACKAGE_VERSION}"
        -D "UpgradeCode=${upgrade_code}" ${component_guids} -D "ProductCode=${product_code}"
        -D "PackageCode=${package_code}" -o "${msi}" "${staged}/complexcalc.wxs"
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND "${python}" "${CPACK_COMPLEXCALC_MSI_DIR}/summary.py" "${msi}" ${package_code} ${epoch}
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${staged}/complexcalc.wxs" "${staged}/complexcalc.ico")
set(CPACK_EXTERNAL_BUILT_PACKAGES "${msi}")
