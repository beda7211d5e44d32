# The class library and the two component units for other programs.
#
# `cmake --install` puts, under the prefix:
#   component runtime  lib/librupinako-platform.so.<version>, librupinako-searchfile.so.<version>,
#                      librupinako-shinebutton.so.<version> and their SONAME links
#   component dev      the unversioned links (or the static libraries), the headers
#                      under include/rupinako/ (platform/..., components/...), the CMake
#                      package lib/cmake/Rupinako/, the pkg-config files
#                      lib/pkgconfig/rupinako-{platform,searchfile,shinebutton}.pc and the
#                      form compiler libexec/rupinako/formc
#   component program  the program, its desktop entry, icons and manual page
#                      (app/CMakeLists.txt; the default component)
#
# Headers: the tree includes by path from its top ("platform/rtl/Exception.h");
# the installed copies include each other as <rupinako/platform/rtl/Exception.h>
# (cmake/InstallHeaders.cmake), so a program needs only the include folder of
# the prefix. Every header of platform/ and components/ is installed: the
# public surface of the libraries is exactly what those headers declare.

include(CMakePackageConfigHelpers)

set(RUPINAKO_LIBRARIES rupinako_platform rupinako_search rupinako_shinebutton)
set_target_properties(rupinako_platform PROPERTIES OUTPUT_NAME rupinako-platform EXPORT_NAME Platform)
set_target_properties(rupinako_search PROPERTIES OUTPUT_NAME rupinako-searchfile EXPORT_NAME SearchFile)
set_target_properties(rupinako_shinebutton PROPERTIES OUTPUT_NAME rupinako-shinebutton EXPORT_NAME ShineButton)
set_target_properties(formc PROPERTIES EXPORT_NAME formc)

# Installed binaries find the libraries relative to themselves, wherever the
# prefix lies (a staging folder, /usr/local before ldconfig ran, a package
# unpacked anywhere).
file(RELATIVE_PATH lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH lib_from_libexec ${CMAKE_INSTALL_FULL_LIBEXECDIR}/rupinako ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(${RUPINAKO_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(rupinako PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
set_target_properties(formc PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_libexec}")

set(RUPINAKO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Rupinako)
install(TARGETS ${RUPINAKO_LIBRARIES} EXPORT RupinakoTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS formc EXPORT RupinakoTargets RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/rupinako COMPONENT dev)
install(EXPORT RupinakoTargets NAMESPACE Rupinako:: DESTINATION ${RUPINAKO_CMAKE_DIR} COMPONENT dev)

# The outside packages the class library links, as pkg-config modules: the
# CMake package makes the same imported targets again, the .pc files name them.
set(RUPINAKO_PKG_MODULES PANGOCAIRO pangocairo FONTCONFIG fontconfig GIO gio-2.0 GTK3 gtk+-3.0)
get_target_property(platform_deps rupinako_platform INTERFACE_LINK_LIBRARIES)
set(RUPINAKO_CONFIG_PKG_MODULES "")
set(RUPINAKO_PC_REQUIRES_PRIVATE "")
while(RUPINAKO_PKG_MODULES)
  list(POP_FRONT RUPINAKO_PKG_MODULES prefix module)
  if("PkgConfig::${prefix}" IN_LIST platform_deps)
    list(APPEND RUPINAKO_CONFIG_PKG_MODULES ${prefix} ${module})
    string(APPEND RUPINAKO_PC_REQUIRES_PRIVATE " ${module}")
  endif()
endwhile()

if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(compatibility SameMinorVersion)
else()
  set(compatibility SameMajorVersion)
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/RupinakoConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/RupinakoConfig.cmake
                              INSTALL_DESTINATION ${RUPINAKO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/RupinakoConfigVersion.cmake
                                 COMPATIBILITY ${compatibility})
install(FILES ${PROJECT_BINARY_DIR}/package/RupinakoConfig.cmake
              ${PROJECT_BINARY_DIR}/package/RupinakoConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/RupinakoForms.cmake
        DESTINATION ${RUPINAKO_CMAKE_DIR} COMPONENT dev)

# pkg-config: the prefix is found from the .pc file's own folder, so a copy
# installed into a staging folder or unpacked from a package works where it lies.
set(RUPINAKO_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH RUPINAKO_PC_PREFIX ${CMAKE_INSTALL_PREFIX}/${RUPINAKO_PC_DIR} ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" RUPINAKO_PC_PREFIX "${RUPINAKO_PC_PREFIX}")
foreach(pc platform searchfile shinebutton)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/rupinako-${pc}.pc.in ${PROJECT_BINARY_DIR}/package/rupinako-${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/rupinako-${pc}.pc DESTINATION ${RUPINAKO_PC_DIR} COMPONENT dev)
endforeach()

# Every header of the class library and the components.
file(GLOB_RECURSE RUPINAKO_HEADERS CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/platform/*.h ${PROJECT_SOURCE_DIR}/components/*.h)
install(CODE "set(RUPINAKO_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
set(RUPINAKO_HEADERS \"${RUPINAKO_HEADERS}\")
set(RUPINAKO_HEADER_STAGE \"${PROJECT_BINARY_DIR}/package/headers\")
set(RUPINAKO_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")" COMPONENT dev)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallHeaders.cmake COMPONENT dev)
