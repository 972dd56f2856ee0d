# Packs each Debian package that CPack made again with ar's deterministic mode. The headers of the
# package's members keep the modes of the files CPack wrote them from, which follow the umask it
# runs under; in deterministic mode every member has mode 0644, owner 0 and time 0. CPack runs
# this before it writes the checksums.
find_program(ar NAMES ar REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(members_folder "${package}.members")
    file(REMOVE_RECURSE "${members_folder}")
    file(MAKE_DIRECTORY "${members_folder}")
    execute_process(COMMAND "${ar}" t "${package}" OUTPUT_VARIABLE members COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\n$" "" members "${members}")
    string(REPLACE "\n" ";" members "${members}")
    execute_process(COMMAND "${ar}" x "${package}" WORKING_DIRECTORY "${members_folder}"
        COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${package}")
    execute_process(COMMAND "${ar}" rcD "${package}" ${members}
        WORKING_DIRECTORY "${members_folder}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${members_folder}")
endforeach()
