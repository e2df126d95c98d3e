# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installed layout, desktop integration and the Debian package.
#
# The game reads its sounds from ./Sfx/, so the real program lives in a private
# folder and a small launcher on the PATH starts it inside the data folder.
include(GNUInstallDirs)

set(AEROLUME_APP_ID io.github.aerolume.Aerolume)
set(AEROLUME_PROGRAM_DIR "${CMAKE_INSTALL_LIBEXECDIR}/aerolume")
set(AEROLUME_DATA_DIR "${CMAKE_INSTALL_DATADIR}/aerolume")
set(AEROLUME_ICON_SIZES 32 48 128)
set(AEROLUME_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")

install(TARGETS aerolume RUNTIME DESTINATION "${AEROLUME_PROGRAM_DIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/Sfx/"
    DESTINATION "${AEROLUME_DATA_DIR}/Sfx"
    FILES_MATCHING PATTERN "*.mp3" PATTERN "*.wav")

file(RELATIVE_PATH AEROLUME_LAUNCHER_TO_DATA
    "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/aerolume")
file(RELATIVE_PATH AEROLUME_LAUNCHER_TO_PROGRAM
    "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBEXECDIR}/aerolume/aerolume")
configure_file("${AEROLUME_PACKAGING_DIR}/aerolume-launcher.sh.in"
    "${PROJECT_BINARY_DIR}/packaging/aerolume" @ONLY)
install(PROGRAMS "${PROJECT_BINARY_DIR}/packaging/aerolume"
    DESTINATION "${CMAKE_INSTALL_BINDIR}")

install(FILES "${AEROLUME_PACKAGING_DIR}/${AEROLUME_APP_ID}.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${AEROLUME_PACKAGING_DIR}/${AEROLUME_APP_ID}.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size IN LISTS AEROLUME_ICON_SIZES)
    install(FILES "${PROJECT_SOURCE_DIR}/res/icons/aerolume-${size}.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
        RENAME "${AEROLUME_APP_ID}.png")
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME aerolume)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Aerolume developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling arcade shooter across three skies")
set(CPACK_PACKAGE_DESCRIPTION "Steer a flyer through waves of spiky critters drifting in from the right
and hold the beam on them until they vanish. Easy, Hard and Nightmare
follow one another, each faster than the last, and a high Nightmare
score opens one last flight.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/aerolume/aerolume")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Aerolume developers <aerolume@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# No library links to Phonon's back end, so the shared-library scan cannot find
# it; without one the game is silent.
set(CPACK_DEBIAN_PACKAGE_DEPENDS phonon4qt5-backend-vlc)
include(CPack)

if(BUILD_TESTING)
    include("${AEROLUME_PACKAGING_DIR}/tests/InstallTests.cmake")
endif()
