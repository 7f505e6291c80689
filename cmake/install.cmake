# What `cmake --install` gives: the library, its headers and a CMake package. The stand-ins stay behind.
include(CMakePackageConfigHelpers)

set(package_folder lib/cmake/QuorvanSDK)
install(TARGETS QuorvanSDK EXPORT QuorvanSDK RUNTIME DESTINATION bin LIBRARY DESTINATION lib ARCHIVE DESTINATION lib)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/quorvan DESTINATION include)
install(EXPORT QuorvanSDK NAMESPACE QuorvanSDK:: FILE QuorvanSDKConfig.cmake DESTINATION ${package_folder})
write_basic_package_version_file(QuorvanSDKConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorvanSDKConfigVersion.cmake DESTINATION ${package_folder})

if(WIN32)
    # Other toolchains make their own import library from this.
    install(FILES ${PROJECT_SOURCE_DIR}/src/api/QuorvanSDK.def DESTINATION lib)
else()
    # As on Windows, the outside libraries lie beside it, and an application links without them.
    set_target_properties(QuorvanSDK PROPERTIES INSTALL_RPATH $ORIGIN)
    target_link_options(QuorvanSDK INTERFACE $<INSTALL_INTERFACE:LINKER:--allow-shlib-undefined>)
endif()
