# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installed layout, desktop integration and the Debian package.
#
# The game reads its sounds from ./Sfx/, so the real program lives in a private
# folder and a small launcher on the PATH starts it inside the data folder.
# A plain install puts the launcher with the other commands; the Debian package
# puts it where Debian keeps the commands of games. Everything else is the same
# in both, so the install parts are split in components:
#   game             program, sounds, desktop files, manual page, documents
#   launcher         the launcher in the commands folder (plain install only)
#   debian           the launcher in the games folder (package only)
include(GNUInstallDirs)

set(AEROLUME_APP_ID io.github.aerolume.Aerolume)
set(AEROLUME_PROGRAM_DIR "${CMAKE_INSTALL_LIBEXECDIR}/aerolume")
set(AEROLUME_DATA_DIR "${CMAKE_INSTALL_DATADIR}/aerolume")
set(AEROLUME_GAMES_DIR games)
set(AEROLUME_MAN_DIR "${CMAKE_INSTALL_MANDIR}/man6")
set(AEROLUME_ICON_SIZES 32 48 128)
set(AEROLUME_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(AEROLUME_GENERATED_DIR "${PROJECT_BINARY_DIR}/packaging")

# The same sources give the same program in any build folder: no folder names
# end up in the debugging information or in the build id derived from it.
foreach(target IN ITEMS aerolume aerolume_game aerolume_resources)
    target_compile_options(${target} PRIVATE
        "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
        "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
endforeach()
# The build id names the program's debugging symbols in the debug-symbol
# package (/usr/lib/debug/.build-id/), where gdb looks for them.
target_link_options(aerolume PRIVATE -Wl,--build-id=sha1)

install(TARGETS aerolume RUNTIME DESTINATION "${AEROLUME_PROGRAM_DIR}" COMPONENT game)
# A stripped install (the package's, or --strip) also drops the compiler's
# notes, as Debian's dh_strip does for programs: lintian counts them as unneeded.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${AEROLUME_PROGRAM_DIR}/$<TARGET_FILE_NAME:aerolume>\"
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR \"stripping the program failed: \${status}\")
        endif()
    endif()" COMPONENT game)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/Sfx/"
    DESTINATION "${AEROLUME_DATA_DIR}/Sfx" COMPONENT game
    FILES_MATCHING PATTERN "*.mp3" PATTERN "*.wav")

# Writes a launcher for the commands folder DIR (relative to the prefix) into
# the build tree and stores its path in the variable named by OUT.
function(aerolume_configure_launcher dir out)
    get_filename_component(full_dir "${dir}" ABSOLUTE BASE_DIR "${CMAKE_INSTALL_PREFIX}")
    file(RELATIVE_PATH AEROLUME_LAUNCHER_TO_DATA
        "${full_dir}" "${CMAKE_INSTALL_FULL_DATADIR}/aerolume")
    file(RELATIVE_PATH AEROLUME_LAUNCHER_TO_PROGRAM
        "${full_dir}" "${CMAKE_INSTALL_FULL_LIBEXECDIR}/aerolume/aerolume")
    set(launcher "${AEROLUME_GENERATED_DIR}/${dir}/aerolume")
    configure_file("${AEROLUME_PACKAGING_DIR}/aerolume-launcher.sh.in" "${launcher}" @ONLY)
    set(${out} "${launcher}" PARENT_SCOPE)
endfunction()

aerolume_configure_launcher("${CMAKE_INSTALL_BINDIR}" launcher)
install(PROGRAMS "${launcher}" DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT launcher)
aerolume_configure_launcher("${AEROLUME_GAMES_DIR}" games_launcher)
install(PROGRAMS "${games_launcher}" DESTINATION "${AEROLUME_GAMES_DIR}"
    COMPONENT debian EXCLUDE_FROM_ALL)

install(FILES "${AEROLUME_PACKAGING_DIR}/${AEROLUME_APP_ID}.desktop"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT game)
install(FILES "${AEROLUME_PACKAGING_DIR}/${AEROLUME_APP_ID}.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT game)
foreach(size IN LISTS AEROLUME_ICON_SIZES)
    install(FILES "${PROJECT_SOURCE_DIR}/res/icons/aerolume-${size}.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
        RENAME "${AEROLUME_APP_ID}.png" COMPONENT game)
endforeach()

# The manual page and the changelog are installed compressed, as Debian wants
# them; gzip -n leaves out the name and time, so the same text always gives the
# same bytes.
find_program(AEROLUME_GZIP gzip)
if(NOT AEROLUME_GZIP)
    message(FATAL_ERROR "gzip is needed to compress the manual page and the changelog")
endif()
# man writes a plain "-" as a hyphen, which a reader cannot type in a package name.
string(REPLACE "-" "\\-" AEROLUME_MAN_PHONON_BACKEND_PACKAGE "${AEROLUME_PHONON_BACKEND_PACKAGE}")
configure_file("${AEROLUME_PACKAGING_DIR}/aerolume.6.in" "${AEROLUME_GENERATED_DIR}/aerolume.6" @ONLY)
configure_file("${AEROLUME_PACKAGING_DIR}/changelog" "${AEROLUME_GENERATED_DIR}/changelog" COPYONLY)
set(AEROLUME_COMPRESSED_DOCS)
foreach(document IN ITEMS aerolume.6 changelog)
    set(compressed "${AEROLUME_GENERATED_DIR}/${document}.gz")
    add_custom_command(OUTPUT "${compressed}"
        COMMAND "${AEROLUME_GZIP}" -9 -n -f -k "${AEROLUME_GENERATED_DIR}/${document}"
        DEPENDS "${AEROLUME_GENERATED_DIR}/${document}"
        COMMENT "Compressing ${document}"
        VERBATIM)
    list(APPEND AEROLUME_COMPRESSED_DOCS "${compressed}")
endforeach()
add_custom_target(aerolume_docs ALL DEPENDS ${AEROLUME_COMPRESSED_DOCS})
install(FILES "${AEROLUME_GENERATED_DIR}/aerolume.6.gz"
    DESTINATION "${AEROLUME_MAN_DIR}" COMPONENT game)
install(FILES "${AEROLUME_GENERATED_DIR}/changelog.gz" "${AEROLUME_PACKAGING_DIR}/copyright"
    DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT game)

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
# The package holds the shared parts and the games-folder launcher only.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};game;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
# CPack names this machine's architecture unless told otherwise. A cross
# build's package is for the architecture it compiles for, and the libraries
# and their packages are the sysroot's (packaging/sysroot-shlibdeps.sh).
set(AEROLUME_SHLIBDEPS_SYSROOT "")
if(CMAKE_CROSSCOMPILING)
    # Named in cmake/Hardening.cmake, whose flags are that architecture's too.
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${AEROLUME_DEB_HOST_ARCH}")
    set(AEROLUME_SHLIBDEPS_SYSROOT "${CMAKE_SYSROOT}")
endif()
# Read when cpack runs: sets the package's time stamps from the last commit,
# and hands a cross build's sysroot to dpkg-shlibdeps.
set(AEROLUME_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
configure_file("${AEROLUME_PACKAGING_DIR}/CPackProjectConfig.cmake.in"
    "${AEROLUME_GENERATED_DIR}/CPackProjectConfig.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${AEROLUME_GENERATED_DIR}/CPackProjectConfig.cmake")
# Run by cpack after the package: the debug-symbol package beside it.
configure_file("${AEROLUME_PACKAGING_DIR}/CPackDbgsym.cmake.in"
    "${AEROLUME_GENERATED_DIR}/CPackDbgsym.cmake.configured" @ONLY)
file(GENERATE OUTPUT "${AEROLUME_GENERATED_DIR}/CPackDbgsym.cmake"
    INPUT "${AEROLUME_GENERATED_DIR}/CPackDbgsym.cmake.configured")
set(CPACK_POST_BUILD_SCRIPTS "${AEROLUME_GENERATED_DIR}/CPackDbgsym.cmake")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Aerolume developers <aerolume@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# No library links to Phonon's back end, so the shared-library scan cannot find
# it; without one the game is silent. libvlc-bin keeps VLC's plugin cache up to
# date (its dpkg trigger), without which VLC looks at every plugin each time
# the game starts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${AEROLUME_PHONON_BACKEND_PACKAGE}, libvlc-bin")
# Qt's Wayland plugin lets the game run as a native client of a Wayland session.
# VLC plays the effects and the music through a PulseAudio server, which
# PipeWire's PulseAudio service stands in for.
set(AEROLUME_SOUND_SERVER_PACKAGES "pulseaudio | pipewire-pulse")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${AEROLUME_QT_WAYLAND_PACKAGE}, ${AEROLUME_SOUND_SERVER_PACKAGES}")
include(CPack)

if(BUILD_TESTING)
    include("${AEROLUME_PACKAGING_DIR}/tests/InstallTests.cmake")
endif()
