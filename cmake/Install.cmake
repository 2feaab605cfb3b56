# Installation and the Debian packages.
#
# The program looks for English.ini, MSG.ini and its pictures beside its own
# executable, so everything it reads lives in one folder of its own. Two
# components, one Debian package each:
#
# Component "cli", package fwupgrade-cli (needs no files beside it):
#   bin/fwupgrade-cli                    the command-line program
#   share/man/man1/fwupgrade-cli.1.gz
#   lib/firewalld/services/fwupgrade.xml lets the routers' answers in
#   share/doc/fwupgrade-cli/copyright, changelog.gz
#
# Component "wizard", package fwupgrade (depends on fwupgrade-cli, so that
# installing the wizard still brings the command line):
#   lib/fwupgrade/fwupgrade              the program
#   lib/fwupgrade/English.ini, MSG.ini   skin settings and message texts
#   lib/fwupgrade/skin/*.bmp             the skin's pictures
#   bin/fwupgrade                        launcher: runs the program in the user's folder
#   share/man/man1/fwupgrade.1.gz
#   share/applications/fwupgrade.desktop
#   share/icons/hicolor/NxN/apps/fwupgrade.png   N = 16, 32, 48
#   share/doc/fwupgrade/copyright, changelog.gz
#
# No firmware image and no language pack: those are the router vendor's, and
# the user puts them into a folder of their own (see the launcher). The samples
# in the build tree's Firmware folder are for the demo and the tests only; an
# installed sample would go to a real router as if it were firmware.
#
# Component "simulator" (not part of the default install nor of a package):
#   cmake --install build --component simulator
# adds lib/fwupgrade/router-sim, to try the wizard without a router.
#
# The Debian packages: cpack --config build/CPackConfig.cmake

include(GNUInstallDirs)

# Private files of one program go to lib/<name>, not to the multiarch library
# folder GNUInstallDirs would pick on Debian.
set(FWU_INSTALL_PROGRAM_DIR lib/fwupgrade CACHE STRING "Folder under the prefix that holds the program and its files")
set(FWU_PACKAGE_MAINTAINER "Firmware Upgrade Utility maintainers <fwupgrade@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

# gzip -n: no name or time stamp inside, so the same sources give the same package.
# fwu_install_gzipped(SOURCE NAME DESTINATION COMPONENT)
function(fwu_install_gzipped source name destination component)
  set(compressed ${CMAKE_BINARY_DIR}/packaging/${component}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/${component}
    COMMAND gzip -9nc ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing ${name} of ${component}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "fwu_gzip_${component}_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination} COMPONENT ${component})
endfunction()

# Each package carries the licence and the history in its own doc folder.
# fwu_install_package_docs(COMPONENT PACKAGE)
function(fwu_install_package_docs component package)
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir} COMPONENT ${component})
  fwu_install_gzipped(${CMAKE_SOURCE_DIR}/packaging/changelog changelog ${doc_dir} ${component})
endfunction()

# --- Command line: component cli -------------------------------------------------
install(TARGETS fwupgrade-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
fwu_install_gzipped(${CMAKE_SOURCE_DIR}/cli/fwupgrade-cli.1 fwupgrade-cli.1 ${CMAKE_INSTALL_MANDIR}/man1 cli)
# firewalld takes the services of installed packages from /usr/lib/firewalld
# (never a multiarch folder). The wizard searches the same way, so the package
# both need carries it.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fwupgrade.xml
        DESTINATION lib/firewalld/services COMPONENT cli)
fwu_install_package_docs(cli fwupgrade-cli)

# --- The wizard and what it reads beside itself: component wizard ------------------
install(TARGETS fwupgrade RUNTIME DESTINATION ${FWU_INSTALL_PROGRAM_DIR} COMPONENT wizard)
install(FILES ${FWU_RUNTIME_DIR}/English.ini ${FWU_RUNTIME_DIR}/MSG.ini
        DESTINATION ${FWU_INSTALL_PROGRAM_DIR} COMPONENT wizard)
# The folder beside the program also holds the test executables: take only
# what the skin target fwu_skin writes there.
install(DIRECTORY ${FWU_RUNTIME_DIR}/skin/ DESTINATION ${FWU_INSTALL_PROGRAM_DIR}/skin COMPONENT wizard
        FILES_MATCHING PATTERN "*.bmp")

# Launcher. Relative, so that the installed tree still works when moved
# (dpkg -x into a scratch folder, a different prefix).
file(RELATIVE_PATH FWU_LAUNCHER_TO_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${FWU_INSTALL_PROGRAM_DIR})
configure_file(${CMAKE_SOURCE_DIR}/packaging/fwupgrade-launcher.sh.in
               ${CMAKE_BINARY_DIR}/packaging/fwupgrade @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/fwupgrade DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT wizard)
# The manual page's footer names this version.
configure_file(${CMAKE_SOURCE_DIR}/packaging/fwupgrade.1.in ${CMAKE_BINARY_DIR}/packaging/fwupgrade.1 @ONLY)
fwu_install_gzipped(${CMAKE_BINARY_DIR}/packaging/fwupgrade.1 fwupgrade.1 ${CMAKE_INSTALL_MANDIR}/man1 wizard)

# Desktop entry and icons.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/fwupgrade.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT wizard)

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
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT wizard)
  list(APPEND fwu_icon_pngs ${png})
endforeach()
add_custom_target(fwu_icons ALL DEPENDS ${fwu_icon_pngs})
add_dependencies(fwu_icons fwu_skin)
fwu_install_package_docs(wizard fwupgrade)

# --- Optional: the router simulator ---------------------------------------------
install(TARGETS router-sim RUNTIME DESTINATION ${FWU_INSTALL_PROGRAM_DIR}
        COMPONENT simulator EXCLUDE_FROM_ALL)

# --- Debian packages -----------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# The simulator stays out of the packages.
set(CPACK_COMPONENTS_ALL cli wizard)
set(CPACK_PACKAGE_NAME fwupgrade)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Firmware Upgrade Utility")
set(CPACK_PACKAGE_CONTACT "${FWU_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FWU_PACKAGE_MAINTAINER}")
# Both come from one source tree, whose changelog both carry.
set(CPACK_DEBIAN_PACKAGE_SOURCE fwupgrade)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders 755 whatever the umask of whoever builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The libraries each package's binaries link come from dpkg-shlibdeps, run
# over that package's files alone. libcurl is loaded at run time, not linked,
# and the skin's faces are named in English.ini, so those are listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The summary is each package's first description line.
set(CPACK_DEBIAN_CLI_PACKAGE_NAME fwupgrade-cli)
# libcurl by hand while the platform loads it at run time; linked, it would
# come from dpkg-shlibdeps as well, which apt takes as one relation.
set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS "libcurl4")
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "find home routers and upgrade their firmware from a terminal\n"
    "fwupgrade-cli finds home routers on the local network by a UDP broadcast\n"
    "to port 916 and lists every one that answers, or uploads a firmware image\n"
    "and a language pack to one of them over HTTP, as the Firmware Upgrade\n"
    "Utility wizard does, for scripts and for upgrading many routers. It also\n"
    "installs a firewalld service, fwupgrade, that lets the routers' answers in.")
string(JOIN "" CPACK_DEBIAN_CLI_DESCRIPTION ${CPACK_DEBIAN_CLI_DESCRIPTION})

set(CPACK_DEBIAN_WIZARD_PACKAGE_NAME fwupgrade)
set(CPACK_DEBIAN_WIZARD_PACKAGE_DEPENDS "libcurl4, fonts-liberation, fonts-liberation2")
# The command line comes with the wizard, of the same build.
set(CPACK_COMPONENT_WIZARD_DEPENDS cli)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# Without it Qt runs on a Wayland desktop through XWayland, where the wizard's
# windows are placed and shaped as on X11 but the user rarely knows it.
set(CPACK_DEBIAN_WIZARD_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_WIZARD_DESCRIPTION
    "wizard that upgrades a home router's firmware over the network\n"
    "Firmware Upgrade Utility finds a home router on the local network by a UDP\n"
    "broadcast, shows the firmware version it runs, takes the router's address,\n"
    "user name and password, uploads a new firmware image over HTTP with a\n"
    "progress bar, then uploads the language pack of the chosen language and\n"
    "reports the router's verdict. Its whole look comes from a skin file and\n"
    "bitmaps beside the program. The command line, fwupgrade-cli, comes with it.")
string(JOIN "" CPACK_DEBIAN_WIZARD_DESCRIPTION ${CPACK_DEBIAN_WIZARD_DESCRIPTION})

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "^${CMAKE_SOURCE_DIR}/build[^/]*/")
include(CPack)
