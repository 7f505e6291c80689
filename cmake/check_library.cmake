# Run with `cmake -P`. Fails unless LIBRARY exports exactly the names of DEFINITION_FILE and, when it is a DLL, imports
# nothing but Windows itself and the two processing libraries. NM and OBJDUMP name the tools.
cmake_minimum_required(VERSION 3.25)

# Stores in `result` what the first group of `pattern` matches, for each match in a command's output.
function(collect result pattern)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "[][;]" "|" output "${output}")
    string(REGEX MATCHALL "${pattern}" matches "${output}")
    list(TRANSFORM matches REPLACE "${pattern}" "\\1")
    set(${result} ${matches} PARENT_SCOPE)
endfunction()

function(expect_subset names allowed complaint)
    list(REMOVE_ITEM names ${allowed})
    if(names)
        list(JOIN names " " names)
        message(SEND_ERROR "${LIBRARY} ${complaint}: ${names}")
    endif()
endfunction()

if(LIBRARY MATCHES "\\.dll$")
    collect(exported "\t\\| *[0-9]+\\| ([^ \n]+)\n" ${OBJDUMP} --private-headers ${LIBRARY})
    collect(imported "DLL Name: ([^\n]+)" ${OBJDUMP} --private-headers ${LIBRARY})
    string(TOLOWER "${imported}" imported)
    set(windows kernel32.dll msvcrt.dll ole32.dll oleaut32.dll user32.dll ws2_32.dll)
    set(processing imageprocessing.dll libgpu.dll)
    expect_subset("${imported}" "${windows};${processing}" "must not import")
    expect_subset("${processing}" "${imported}" "does not import")
else()
    collect(exported " ([^ \n]+)\n" ${NM} --dynamic --defined-only ${LIBRARY})
endif()

file(STRINGS ${DEFINITION_FILE} listed REGEX "^ +[A-Za-z]")
list(TRANSFORM listed STRIP)
expect_subset("${exported}" "${listed}" "must not export")
expect_subset("${listed}" "${exported}" "does not export")
