# Installing the toolkit: `cmake --install <build> --prefix <folder>` puts
#   lib/libVeltoUI.so.<version> (with the core and platform parts linked in),
#       its SONAME link libVeltoUI.so.<major> and the development link;
#   include/VeltoUI/     every public header (App/, UI/, ..., VeltoCore/,
#                        Platform/), so one include folder serves all three;
#   lib/cmake/VeltoUI/   the CMake package: find_package(VeltoUI) gives the
#                        imported target VeltoUI::VeltoUI;
#   lib/pkgconfig/veltoui.pc
#   share/VeltoUI/examples/hello/  the smallest application, to copy from.
# The toolkit reads no data files of its own: fonts, images and collections
# belong to the application (see docs/getting-started.md).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VELTO_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/VeltoUI)
set(VELTO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/VeltoUI)

# The name applications link, in the build tree as well as installed.
add_library(VeltoUI::VeltoUI ALIAS VeltoUI)
target_include_directories(VeltoUI INTERFACE $<INSTALL_INTERFACE:${VELTO_INSTALL_INCLUDEDIR}>)
# Applications include headers written in C++20.
target_compile_features(VeltoUI INTERFACE cxx_std_20)

install(TARGETS VeltoUI EXPORT VeltoUITargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        NAMELINK_COMPONENT Development)
foreach(header_dir ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/core/include ${PROJECT_SOURCE_DIR}/platform/include)
  install(DIRECTORY ${header_dir}/ DESTINATION ${VELTO_INSTALL_INCLUDEDIR}
          FILES_MATCHING PATTERN "*.h" PATTERN "*.inc")
endforeach()

install(EXPORT VeltoUITargets NAMESPACE VeltoUI:: DESTINATION ${VELTO_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VeltoUIConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/VeltoUIConfig.cmake
                              INSTALL_DESTINATION ${VELTO_INSTALL_CMAKEDIR})
# Same major version: the SONAME changes with it.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VeltoUIConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VeltoUIConfig.cmake ${PROJECT_BINARY_DIR}/VeltoUIConfigVersion.cmake
        DESTINATION ${VELTO_INSTALL_CMAKEDIR})

# pkg-config: the libraries an application links besides VeltoUI (those
# of the library's interface); the ones only libVeltoUI uses (SDL2, libpng,
# muparser, pugixml) it finds by itself.
# Relocatable: the prefix is found from where the file lies, so that
# `cmake --install --prefix` anywhere gives a working file.
file(RELATIVE_PATH VELTO_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" VELTO_PC_TO_PREFIX ${VELTO_PC_TO_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/veltoui.pc.in ${PROJECT_BINARY_DIR}/veltoui.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/veltoui.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/hello/ DESTINATION ${CMAKE_INSTALL_DATADIR}/VeltoUI/examples/hello)

# The layout of the toolkit's colour-picker window (collection 206), which an
# application copies into its data folder.
install(FILES ${PROJECT_SOURCE_DIR}/data/ResourceColorPicker.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/VeltoUI)
