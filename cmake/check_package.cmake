# A test: installs a build, builds the example against that copy alone, deploys it beside the stand-ins and runs it.
# Takes BUILD, SOURCE, EXTENSION (of libraries), and for a cross build TOOLCHAIN and EMULATOR.
function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

set(work ${BUILD}/package)
set(prefix ${work}/installed)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

file(GLOB_RECURSE libraries ${prefix}/*${EXTENSION})
if(NOT libraries MATCHES "^[^;]*QuorvanSDK${EXTENSION}$")
    message(FATAL_ERROR "QuorvanSDK is to be the only library installed, but there are: ${libraries}")
endif()
if(TOOLCHAIN AND NOT EXISTS ${prefix}/lib/QuorvanSDK.def)
    message(FATAL_ERROR "The module-definition file is not installed")
endif()

run(${CMAKE_COMMAND} -G Ninja -S ${SOURCE}/examples/capture -B example -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${work}/deployed)
run(${CMAKE_COMMAND} --build example)

foreach(stand_in ZRV_Pleora ImageProcessing libGPU)
    list(APPEND libraries ${BUILD}/bin/${stand_in}${EXTENSION})
endforeach()
file(GLOB program ${work}/deployed/capture*)
file(COPY ${libraries} DESTINATION ${work}/deployed)
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${work}/deployed ${EMULATOR} ${program} panorama.bmp)

# Two headers, a palette, and the 10240 x 512 pixels of a Korvex M.
math(EXPR expected "14 + 40 + 256 * 4 + 10240 * 512")
file(SIZE ${work}/panorama.bmp size)
if(NOT size EQUAL expected)
    message(FATAL_ERROR "The picture has ${size} bytes instead of ${expected}")
endif()
