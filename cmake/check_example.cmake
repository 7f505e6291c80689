# A test: runs the example as it was built, beside the stand-ins, on one camera, and checks the size of its picture.
# Takes PROGRAM, CAMERA (a name), WIDTH and HEIGHT (of its images), WORK (a folder), and for a cross build EMULATOR.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${WORK}/picture.bmp ${CAMERA} WORKING_DIRECTORY ${WORK}
    COMMAND_ERROR_IS_FATAL ANY)

# Two headers, a palette, and the rows, each padded to a multiple of 4 bytes.
math(EXPR expected "14 + 40 + 256 * 4 + (${WIDTH} + 3) / 4 * 4 * ${HEIGHT}")
file(SIZE ${WORK}/picture.bmp size)
if(NOT size EQUAL expected)
    message(FATAL_ERROR "The picture has ${size} bytes instead of ${expected}")
endif()
