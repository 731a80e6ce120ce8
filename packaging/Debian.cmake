# The Debian package: `cpack -G DEB` in the build folder gives mewtide_<version>_<arch>.deb.
# dpkg-shlibdeps finds the packages of the libraries the program links; the Qt plugins it loads
# at run time are named by hand: the xcb platform and the image formats (libqt6gui6), SVG images
# and icons (libqt6svg6), the audio backends (libqt6multimedia6).
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE whiskerly_deb_arch
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(WHISKERLY_PACKAGE_CONTACT "Mewtide developers <maintainers@mewtide.invalid>" CACHE STRING
  "The Debian package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mewtide)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Mewtide")
set(CPACK_PACKAGE_CONTACT "${WHISKERLY_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop cat that reminds you to stand, stretch and drink water")
set(CPACK_PACKAGE_DESCRIPTION
  "An animated cat lives on your X11 desktop and looks after your working day: it reminds you to\n\
stand, stretch and drink water within your working hours, runs a focus timer that can switch Do\n\
Not Disturb, speaks short lines in speech bubbles and keeps a local history.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME mewtide)
if(whiskerly_deb_arch)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${whiskerly_deb_arch})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6gui6, libqt6svg6, libqt6multimedia6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, dbus-user-session")
# Only what the install rules lay out; no test or tool of the build.
set(CPACK_STRIP_FILES ON)
include(CPack)
