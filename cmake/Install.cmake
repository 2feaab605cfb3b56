# Installation and the Debian package.
#
# The program looks for English.ini, MSG.ini and its pictures beside its own
# executable, so everything it reads lives in one folder of its own:
#
#   lib/fwupgrade/fwupgrade              the program
#   lib/fwupgrade/English.ini, MSG.ini   skin settings and message texts
#   lib/fwupgrade/skin/*.bmp             the skin's pictures
#   bin/fwupgrade                        launcher: runs the program in the user's folder
#   bin/fwupgrade-cli                    the command-line companion (needs no files beside it)
#   share/man/man1/fwupgrade-cli.1.gz
#   share/applications/fwupgrade.desktop
#   share/icons/hicolor/NxN/apps/fwupgrade.png   N = 16, 32, 48
#
# No firmware image and no language pack: those are the router vendor's, and
# the user puts them into a folder of their own (see the launcher). The samples
# in the build tree's Firmware folder are for the demo and the tests only; an
# installed sample would go to a real router as if it were firmware.
#
# Component "simulator" (not part of the default install nor of the package):
#   cmake --install build --component simulator
# adds lib/fwupgrade/router-sim, to try the wizard without a router.
#
# The Debian package: cpack --config build/CPackConfig.cmake

include(GNUInstallDirs)

# Private files of one program go to lib/<name>, not to the multiarch library
# folder GNUInstallDirs would pick on Debian.
set(FWU_INSTALL_PROGRAM_DIR lib/fwupgrade CACHE STRING "Folder under the prefix that holds the program and its files")
set(FWU_PACKAGE_MAINTAINER "Firmware Upgrade Utility maintainers <fwupgrade@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

# --- The program and what it reads beside itself -----------------------------
install(TARGETS fwupgrade RUNTIME DESTINATION ${FWU_INSTALL_PROGRAM_DIR} COMPONENT program)
install(FILES ${FWU_RUNTIME_DIR}/English.ini ${FWU_RUNTIME_DIR}/MSG.ini
        DESTINATION ${FWU_INSTALL_PROGRAM_DIR} COMPONENT program)
# The folder beside the program also holds the test executables: take only
# what the skin target fwu_skin writes there.
install(DIRECTORY ${FWU_RUNTIME_DIR}/skin/ DESTINATION ${FWU_INSTALL_PROGRAM_DIR}/skin COMPONENT program
        FILES_MATCHING PATTERN "*.bmp")

# --- Launcher ------------------------------------------------------------------
# Relative, so that the installed tree still works when moved (dpkg -x into a
# scratch folder, a different prefix).
file(RELATIVE_PATH FWU_LAUNCHER_TO_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${FWU_INSTALL_PROGRAM_DIR})
configure_file(${CMAKE_SOURCE_DIR}/packaging/fwupgrade-launcher.sh.in
               ${CMAKE_BINARY_DIR}/packaging/fwupgrade @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/fwupgrade DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

# --- Command-line companion ----------------------------------------------------------
if(TARGET fwupgrade-cli)
  install(TARGETS fwupgrade-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  set(fwu_cli_man ${CMAKE_BINARY_DIR}/packaging/fwupgrade-cli.1.gz)
  add_custom_command(OUTPUT ${fwu_cli_man}
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/cli/fwupgrade-cli.1 > ${fwu_cli_man}
    DEPENDS ${CMAKE_SOURCE_DIR}/cli/fwupgrade-cli.1
    COMMENT "Compressing the fwupgrade-cli manual page"
    VERBATIM)
  add_custom_target(fwu_cli_man ALL DEPENDS ${fwu_cli_man})
  install(FILES ${fwu_cli_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
endif()

# --- Desktop entry and icons -----------------------------------------------------
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fwupgrade.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)

# skin-gen paints the icon as 32-bit bitmaps; icon themes want PNG.
set(fwu_icon_dir ${CMAKE_BINARY_DIR}/packaging/icons)
set(fwu_icon_pngs "")
foreach(icon "16;icon128_16.bmp" "32;icon128.bmp" "48;icon128_48.bmp")
  list(GET icon 0 size)
  list(GET icon 1 bitmap)
  set(png ${fwu_icon_dir}/${size}x${size}/fwupgrade.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fwu_icon_dir}/${size}x${size}
    COMMAND $<TARGET_FILE:icon-png> ${FWU_RUNTIME_DIR}/skin/${bitmap} ${png}
    DEPENDS icon-png ${CMAKE_BINARY_DIR}/tools/skin-gen/skin-pictures.stamp
    COMMENT "Converting the ${size}x${size} application icon to PNG"
    VERBATIM)
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT program)
  list(APPEND fwu_icon_pngs ${png})
endforeach()
add_custom_target(fwu_icons ALL DEPENDS ${fwu_icon_pngs})
add_dependencies(fwu_icons fwu_skin)

# --- Optional: the router simulator ---------------------------------------------
install(TARGETS router-sim RUNTIME DESTINATION ${FWU_INSTALL_PROGRAM_DIR}
        COMPONENT simulator EXCLUDE_FROM_ALL)

# --- Debian package ----------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fwupgrade)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Firmware Upgrade Utility")
set(CPACK_PACKAGE_CONTACT "${FWU_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wizard that upgrades a home router's firmware over the network")
set(CPACK_PACKAGE_DESCRIPTION
    "Firmware Upgrade Utility finds a home router on the local network by a UDP\n"
    "broadcast, shows the firmware version it runs, takes the router's address,\n"
    "user name and password, uploads a new firmware image over HTTP with a\n"
    "progress bar, then uploads the language pack of the chosen language and\n"
    "reports the router's verdict. Its whole look comes from a skin file and\n"
    "bitmaps beside the program. fwupgrade-cli does the same from a terminal\n"
    "or a script and lists every router that answers.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FWU_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps (Qt Widgets, the C++ run-time);
# libcurl is loaded at run time, not linked, and the skin's faces are named in
# English.ini, so those packages are listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, fonts-liberation, fonts-liberation2")
# Without it Qt still runs on a Wayland desktop, through XWayland.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Only the program's own component: the simulator stays out of the package.
set(CPACK_COMPONENTS_ALL program)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "^${CMAKE_SOURCE_DIR}/build[^/]*/")
include(CPack)
