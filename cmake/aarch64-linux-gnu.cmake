# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for arm64 with Debian's cross compiler (g++-aarch64-linux-gnu)
# against a sysroot of Debian's arm64 packages, as scripts/test-arm64 makes it:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DAEROLUME_SYSROOT=<folder> ...
# The tests and the generators run under QEMU's user mode (qemu-aarch64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(AEROLUME_CROSS_TRIPLET aarch64-linux-gnu)

set(AEROLUME_SYSROOT "" CACHE PATH "Root of the unpacked arm64 packages")
if(NOT IS_ABSOLUTE "${AEROLUME_SYSROOT}"
        OR NOT IS_DIRECTORY "${AEROLUME_SYSROOT}/usr/lib/${AEROLUME_CROSS_TRIPLET}/cmake/Qt5")
    message(FATAL_ERROR "AEROLUME_SYSROOT must name an unpacked arm64 sysroot "
        "(scripts/test-arm64 makes one), not '${AEROLUME_SYSROOT}'")
endif()
# Compiler checks configure projects of their own, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES AEROLUME_SYSROOT)

set(CMAKE_C_COMPILER ${AEROLUME_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${AEROLUME_CROSS_TRIPLET}-g++)
set(CMAKE_SYSROOT "${AEROLUME_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tools the build or the tests run (Qt's code generators, lame, dpkg) are this
# machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# QEMU's -L sends the programs' file opens into the sysroot, but not the
# access() checks with which Qt looks for its plugins: the plugin folder is
# named for them.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${AEROLUME_SYSROOT}"
    -E "QT_PLUGIN_PATH=${AEROLUME_SYSROOT}/usr/lib/${AEROLUME_CROSS_TRIPLET}/qt5/plugins")

# Qt's package files name the sysroot's arm64 moc, rcc and uic; the build runs
# this machine's instead (cmake/HostQtTools.cmake, read after each project()).
set(CMAKE_PROJECT_INCLUDE "${CMAKE_CURRENT_LIST_DIR}/HostQtTools.cmake")
