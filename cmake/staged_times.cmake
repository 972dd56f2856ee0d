# Run by CPack once it has staged the files to pack: they take the time that SOURCE_DATE_EPOCH
# gives, where it is set, since NSIS keeps each file's modification time in the installer.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(
        COMMAND find "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
            -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
        COMMAND_ERROR_IS_FATAL ANY)
endif()
