# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The one place that decides which Qt the game builds with, and the names that
# follow from it: everything else uses Qt's versionless targets (Qt::Widgets)
# and functions (qt_wrap_ui), and the variables set here.
#
#   AEROLUME_QT_MAJOR   5 or 6; left empty, Qt 5 where it is found, else Qt 6
set(AEROLUME_QT_MAJOR "" CACHE STRING "Qt major version to build with: 5 or 6 (empty: Qt 5 if found, else Qt 6)")
set(AEROLUME_QT_COMPONENTS Widgets Test)
if(NOT AEROLUME_QT_MAJOR)
    find_package(Qt5 5.15 QUIET COMPONENTS ${AEROLUME_QT_COMPONENTS})
    if(Qt5_FOUND)
        set(AEROLUME_QT_MAJOR 5)
    else()
        set(AEROLUME_QT_MAJOR 6)
    endif()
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
find_package(Phonon4Qt${major} REQUIRED)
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
