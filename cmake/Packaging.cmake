# The Debian packages: `cpack -G DEB` in a build folder (scripts/package.sh)
# makes three packages of what `cmake --install` installs under /usr, one per
# install component (cmake/Install.cmake):
#   rupinako_<version>_<arch>.deb            the program, its desktop entry,
#                                            icons and manual page
#   librupinako<soversion>_<version>_<arch>.deb   the shared libraries
#   librupinako-dev_<version>_<arch>.deb     headers, CMake package, pkg-config
#                                            files, the unversioned library
#                                            links and the form compiler
#
# (A build of static libraries makes the program's package alone.)
#
# The shared libraries each package's binaries link are found by
# dpkg-shlibdeps (Debian's dpkg-dev) and become its Depends; our own
# libraries, which no installed package provides yet, are looked up in the
# build's library folder and declared through the packages' dependencies on
# each other (exact version). The library package carries a shlibs file for
# programs packaged against it. Binaries in the packages are stripped.

set(CPACK_PACKAGE_NAME rupinako)
set(CPACK_PACKAGE_VENDOR "Rupinako")
set(CPACK_PACKAGE_CONTACT "Rupinako developers <rupinako@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make 6 x 6 contact sheets from folders of pictures")
set(CPACK_PACKAGE_DESCRIPTION
    "Rupinako draws every BMP and JPEG picture under the folders it is given\n"
    "(or that are dropped onto its icon) into the tiles of a 6 x 6 grid and\n"
    "saves each full grid as a JPEG contact sheet beside the folder.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
if(BUILD_SHARED_LIBS)
  set(CPACK_COMPONENTS_ALL program runtime dev)
  set(CPACK_COMPONENT_PROGRAM_DEPENDS runtime)
  set(CPACK_COMPONENT_DEV_DEPENDS runtime)
else()
  # A build of static libraries (the sanitizer builds) has the program in it
  # whole: its package alone, and the libraries' packages come from a shared build.
  set(CPACK_COMPONENTS_ALL program)
endif()

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME rupinako)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION graphics)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
# The window's texts are Japanese.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "fonts-ipafont-gothic")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME librupinako${RUPINAKO_SOVERSION})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "Rupinako class library and components (shared libraries)\n"
    "The class library (forms and their streaming, files, graphics with BMP and\n"
    "JPEG, controls, headless and GTK display back ends), the recursive file\n"
    "finder TSearchFile and the custom-painted speed button TShineSpeedButton.")
string(JOIN "" CPACK_COMPONENT_RUNTIME_DESCRIPTION ${CPACK_COMPONENT_RUNTIME_DESCRIPTION})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "fonts-ipafont-gothic")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME librupinako-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "Rupinako class library and components (development files)\n"
    "Headers under /usr/include/rupinako, the CMake package\n"
    "(find_package(Rupinako): Rupinako::Platform, Rupinako::SearchFile,\n"
    "Rupinako::ShineButton), the pkg-config files rupinako-platform,\n"
    "rupinako-searchfile and rupinako-shinebutton, and the form compiler.")
string(JOIN "" CPACK_COMPONENT_DEV_DESCRIPTION ${CPACK_COMPONENT_DEV_DESCRIPTION})
# What the headers include and the CMake package and .pc files ask for.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "libjpeg-dev, libpango1.0-dev, libcairo2-dev, libfontconfig-dev, libglib2.0-dev, libgtk-3-dev, pkgconf | pkg-config")
include(CPack)
