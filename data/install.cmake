# Installation, laid out as Debian lays out a game: the binary in games/ (-DCMAKE_INSTALL_BINDIR=bin
# changes that), the desktop entry, the software-centre metadata, the icons, the man page in section
# 6, and the copyright and changelog that a Debian package carries. It comes before the tests, which
# check the installed files where these variables put them. The default is set only when none is
# given, as GNUInstallDirs keeps a -D value relative where set(CACHE PATH) would not.
if(NOT DEFINED CACHE{CMAKE_INSTALL_BINDIR})
  set(CMAKE_INSTALL_BINDIR games CACHE PATH "Where the zefpilot binary is installed (Debian puts games in games/)")
endif()
include(GNUInstallDirs)
include(${PROJECT_SOURCE_DIR}/tools/icon.cmake)

# The project's address and id until it has a real home: the package's Maintainer, the changelog's
# author, and the reverse-domain id that names the desktop entry and the software-centre metadata.
set(ZEF_CONTACT "ZEF Pilot developers <zefpilot@example.org>")
set(ZEF_APP_ID org.example.zefpilot)

# Documents compressed as Debian ships them: gzip -9n, with no name or time stamp inside. The folder is
# made here, as Make (unlike Ninja) makes no folder for a custom command's output.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
function(zef_gzipped source output target)
  cmake_path(GET output PARENT_PATH folder)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${GZIP_EXECUTABLE} -9nc ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
zef_gzipped(${CMAKE_CURRENT_LIST_DIR}/zefpilot.6 ${PROJECT_BINARY_DIR}/man/zefpilot.6.gz zef_man_page)
zef_gzipped(${CMAKE_CURRENT_LIST_DIR}/changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz zef_changelog)
# The copyright file names the program by its path in the package, which CMAKE_INSTALL_BINDIR sets.
set(ZEF_PACKAGED_BINARY usr/${CMAKE_INSTALL_BINDIR}/zefpilot)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)

install(TARGETS zefpilot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Debian strips the .comment and .note sections too (dh_strip); CMake's strip leaves them.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:zefpilot>\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${ZEF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${ZEF_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS ZEF_ICON_SIZES)
  install(FILES ${ZEF_ICON_DIR}/${size}x${size}/apps/zefpilot.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${ZEF_ICON_DIR}/scalable/apps/zefpilot.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_BINARY_DIR}/man/zefpilot.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# zefpilot-server, its man page and an example systemd unit, as a component of their own: the game's
# package leaves them out, as it would bring SQLite, libpq and the HTTP library to every player.
if(TARGET zefpilot-server)
  zef_gzipped(${CMAKE_CURRENT_LIST_DIR}/zefpilot-server.6 ${PROJECT_BINARY_DIR}/man/zefpilot-server.6.gz
              zef_server_man_page)
  set(ZEF_SERVER_BINARY ${CMAKE_INSTALL_FULL_BINDIR}/zefpilot-server)
  set(ZEF_SERVER_PAGE ${CMAKE_INSTALL_FULL_DATADIR}/zefpilot/web)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/zefpilot-server.service.in ${PROJECT_BINARY_DIR}/zefpilot-server.service
                 @ONLY)
  install(TARGETS zefpilot-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  install(FILES ${PROJECT_BINARY_DIR}/man/zefpilot-server.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
          COMPONENT server)
  install(FILES ${PROJECT_BINARY_DIR}/zefpilot-server.service DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
          COMPONENT server)
endif()

# `cpack -G DEB` in the build directory builds the Debian package, of the game's files alone.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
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
# A distributor gives its own with -DCPACK_DEBIAN_PACKAGE_MAINTAINER="Name <address>".
if(NOT DEFINED CPACK_DEBIAN_PACKAGE_MAINTAINER)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZEF_CONTACT}")
endif()
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps reads the libraries the binary links (objdump -p: libSDL2-2.0.so.0, libpng16.so.16,
# libz.so.1, libstdc++, libgcc_s, libc) and names their packages, libsdl2-2.0-0, libpng16-16 and zlib1g
# among them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
