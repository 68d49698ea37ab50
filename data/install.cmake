# Installation, laid out as Debian lays out a game: the binary in games/ (-DCMAKE_INSTALL_BINDIR=bin
# changes that), the desktop entry, the icons, and the man page in section 6, compressed. It comes
# before the tests, which check the installed files where these variables put them. The default is set
# only when none is given, as GNUInstallDirs keeps a -D value relative where set(CACHE PATH) would not.
if(NOT DEFINED CACHE{CMAKE_INSTALL_BINDIR})
  set(CMAKE_INSTALL_BINDIR games CACHE PATH "Where the zefpilot binary is installed (Debian puts games in games/)")
endif()
include(GNUInstallDirs)
include(${PROJECT_SOURCE_DIR}/tools/icon.cmake)

find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(zef_man_page ${PROJECT_BINARY_DIR}/man/zefpilot.6)
add_custom_command(
  OUTPUT ${zef_man_page}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/zefpilot.6 ${zef_man_page}
  COMMAND ${GZIP_EXECUTABLE} -9nf ${zef_man_page}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/zefpilot.6
  VERBATIM)
add_custom_target(zef_man_page ALL DEPENDS ${zef_man_page}.gz)

install(TARGETS zefpilot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/zefpilot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS ZEF_ICON_SIZES)
  install(FILES ${ZEF_ICON_DIR}/${size}x${size}/apps/zefpilot.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${zef_man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# `cpack -G DEB` in the build directory builds the Debian package.
set(ZEF_DEB_MAINTAINER "ZEF Pilot developers" CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zefpilot)
set(CPACK_PACKAGE_VENDOR "ZEF Pilot developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: clear an asteroid field in a ZEF starfighter")
# Wrapped by hand: CPack carries the lines into the control file as they stand.
set(CPACK_PACKAGE_DESCRIPTION [=[
A small arcade game for a PC of the DOS era, played on a model of a PC with a
colour VGA display, a PC keyboard and the PC speaker. Steer a ZEF fighter with
the arrow keys and shoot down the asteroids with its twin lasers, 50 points
each, until the score reaches 2000 or an asteroid strikes.
.
The game runs in its own machine time, so it plays at the speed of a PC of the
period, and a script can replay it headless.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZEF_DEB_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps reads the libraries the binary links (objdump -p: libSDL2-2.0.so.0, libpng16.so.16,
# libstdc++, libgcc_s, libc) and names their packages, libsdl2-2.0-0 and libpng16-16 among them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
