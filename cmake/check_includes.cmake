# Run with `cmake -P`. A folder of src/ includes only itself and the folders before it, and only the platform layer
# includes a system header or asks which system it is on.
cmake_minimum_required(VERSION 3.25)

set(layers quorvan platform foundation camera link imaging status pipeline multicast firmware device api)
set(system_macros "_WIN32|_WIN64|__linux__|__unix__|__APPLE__|__MINGW|_MSC_VER")

function(check_file file)
    string(REGEX MATCH "^[^/]+" layer ${file})
    list(FIND layers ${layer} position)
    if(position LESS 0)
        message(SEND_ERROR "src/${file}: its folder has no place in the order of the layers")
        return()
    endif()
    math(EXPR count "${position} + 1")
    list(SUBLIST layers 0 ${count} visible)

    file(STRINGS ${source_folder}/${file} directives REGEX "^ *# *(include|if|elif)")
    foreach(line IN LISTS directives)
        if(line MATCHES "include *(\"|<quorvan/)")
            # A name without a folder is a neighbour's.
            if(line MATCHES "[\"<]([^/\"]*)/" AND NOT CMAKE_MATCH_1 IN_LIST visible)
                message(SEND_ERROR "src/${file}: ${line} names no folder that ${layer} builds on")
            endif()
        # The headers of standard C++ have no extension. OpenMP's belongs to the compiler, not to the system.
        elseif(NOT layer STREQUAL "platform" AND line MATCHES "<.*[./].*>|${system_macros}" AND NOT line MATCHES "<omp.h>")
            message(SEND_ERROR "src/${file}: ${line} belongs in src/platform")
        endif()
    endforeach()
endfunction()

cmake_path(SET source_folder NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../src)
file(GLOB_RECURSE files RELATIVE ${source_folder} ${source_folder}/*.h ${source_folder}/*.cpp)
foreach(file IN LISTS files)
    check_file(${file})
endforeach()
