# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Read after every project() of a cross build (cmake/debian-cross.cmake):
# Qt's code generators run on the machine that builds. Qt's package files
# define these targets only when they do not exist yet, so defining them first
# with this machine's programs keeps the sysroot's from being used.
# Qt 6 finds its host tools by itself (QT_HOST_PATH); this build has been tried
# with Qt 5 only.
if(AEROLUME_QT_MAJOR STREQUAL "6")
    message(FATAL_ERROR "The cross build uses Qt 5 (AEROLUME_QT_MAJOR 5 or empty)")
endif()
foreach(tool IN ITEMS moc rcc uic)
    if(TARGET Qt5::${tool})
        continue()
    endif()
    # Debian keeps Qt 5's tools here (qtbase5-dev-tools).
    find_program(AEROLUME_HOST_QT_${tool} ${tool} PATHS /usr/lib/qt5/bin NO_DEFAULT_PATH)
    if(NOT AEROLUME_HOST_QT_${tool})
        message(FATAL_ERROR "The cross build needs this machine's Qt 5 ${tool} (qtbase5-dev-tools)")
    endif()
    add_executable(Qt5::${tool} IMPORTED)
    set_target_properties(Qt5::${tool} PROPERTIES IMPORTED_LOCATION "${AEROLUME_HOST_QT_${tool}}")
endforeach()
