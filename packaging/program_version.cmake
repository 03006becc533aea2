# Sets GW_PROGRAM_CODE and GW_PROGRAM_VERSION from `GW_CLI --version`
# ("CFM408 1.201"): the package, its changelog and the metainfo carry the
# software version of the variant the programs were built for.
execute_process(COMMAND "${GW_CLI}" --version OUTPUT_VARIABLE code_and_version
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE " .*$" "" GW_PROGRAM_CODE "${code_and_version}")
string(REGEX REPLACE "^.* " "" GW_PROGRAM_VERSION "${code_and_version}")
