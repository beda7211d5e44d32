# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh)
# makes rupinako_<version>_<arch>.deb of what `cmake --install` installs: the
# program, its desktop entry, icons and manual page, under /usr.
#
# The shared libraries the program links are found by dpkg-shlibdeps (Debian's
# dpkg-dev) and become its Depends, together with the Japanese font that the
# window's texts need. The binary in the package is stripped.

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
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
include(CPack)
