target_link_libraries(quorvan_platform PUBLIC ole32 oleaut32 ws2_32)
target_compile_definitions(quorvan_platform PRIVATE WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

# A resource does not survive a static library, so whoever links the platform in gets the string table as a source.
enable_language(RC)
set(QUORVAN_RESOURCES ${PROJECT_SOURCE_DIR}/resources/strings.rc CACHE INTERNAL "")

set(QUORVAN_LIBRARY_OPTIONS LINKER:--undefined=QuorvanLibraryEntry LINKER:--entry=QuorvanLibraryEntry)
