# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Which Qt the game builds with, and the names that follow from it:
# everything else uses Qt's versionless targets (Qt::Widgets) and functions
# (qt_wrap_ui), and the variables set here.
#
#   AEROLUME_QT_MAJOR   5 or 6; left empty, what scripts/qt-major decides for
#                       this release (Qt 6 where it has Phonon for Qt 6), as
#                       the scripts do; a cross build takes Qt 5, the only Qt
#                       its sysroot holds
set(AEROLUME_QT_MAJOR "" CACHE STRING "Qt major version to build with: 5 or 6 (empty: scripts/qt-major decides)")
set(AEROLUME_QT_COMPONENTS Widgets Test)
if(NOT AEROLUME_QT_MAJOR AND CMAKE_CROSSCOMPILING)
    set(AEROLUME_QT_MAJOR 5)
elseif(NOT AEROLUME_QT_MAJOR)
    execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../scripts/qt-major"
        OUTPUT_VARIABLE AEROLUME_QT_MAJOR OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_VARIABLE refusal ERROR_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "scripts/qt-major: ${refusal}")
    endif()
    unset(refusal)
    unset(status)
endif()

# The Qt whose generators made the committed pictures (tools/artgen, built
# alone, uses it too): another Qt rounds a few pixels the other way.
set(AEROLUME_ART_QT_MAJOR 5)

# Per Qt: the oldest release the game supports, and its Wayland plugin's
# Debian package, whose name follows no pattern.
set(AEROLUME_QT5_MINIMUM 5.15)
set(AEROLUME_QT6_MINIMUM 6.4)
set(AEROLUME_QT5_WAYLAND_PACKAGE qtwayland5)
set(AEROLUME_QT6_WAYLAND_PACKAGE qt6-wayland)
if(NOT AEROLUME_QT_MAJOR MATCHES "^[56]$")
    message(FATAL_ERROR "AEROLUME_QT_MAJOR is '${AEROLUME_QT_MAJOR}': the game builds with Qt 5 or Qt 6")
endif()
set(major ${AEROLUME_QT_MAJOR})
find_package(Qt${major} ${AEROLUME_QT${major}_MINIMUM} REQUIRED COMPONENTS ${AEROLUME_QT_COMPONENTS})
find_package(Phonon4Qt${major} QUIET)
if(NOT Phonon4Qt${major}_FOUND)
    message(FATAL_ERROR "Phonon for Qt ${major} is not installed (Debian: libphonon4qt${major}-dev; for Qt 6 from Debian 13 on)")
endif()
message(STATUS "Building with Qt ${Qt${major}_VERSION} and Phonon4Qt${major}")
set(AEROLUME_PHONON_TARGET Phonon::phonon4qt${major})

# Debian's names for what the game needs at run time: the libraries it links
# (their t64 names on Debian 13 carry a suffix), Phonon's VLC back end, which
# no library links, and Qt's Wayland plugin.
set(AEROLUME_DEB_LIBRARIES libqt${major}widgets${major} libphonon4qt${major}-4 libpulse0)
set(AEROLUME_PHONON_BACKEND_PACKAGE phonon4qt${major}-backend-vlc)
set(AEROLUME_QT_WAYLAND_PACKAGE ${AEROLUME_QT${major}_WAYLAND_PACKAGE})
# The folders Debian installs Phonon's back ends to.
set(AEROLUME_PHONON_BACKEND_GLOB "/usr/lib/*/qt${major}/plugins/phonon4qt${major}_backend")
unset(major)
