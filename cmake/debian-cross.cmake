# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for another Debian architecture with Debian's cross compiler
# (g++-<GNU type>) against a sysroot of that architecture's Debian packages,
# as scripts/test-cross makes it:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake -DAEROLUME_CROSS_ARCH=s390x \
#       -DAEROLUME_SYSROOT=<folder> ...
# The tests and the generators run under QEMU's user mode.
set(AEROLUME_CROSS_ARCH "" CACHE STRING "Debian architecture of the cross build")
set(AEROLUME_SYSROOT "" CACHE PATH "Root of the unpacked packages of AEROLUME_CROSS_ARCH")
# Where in the sysroot scripts/test-cross puts cmake/cross/plain-mutexes.c, built.
set(AEROLUME_CROSS_PLAIN_MUTEXES usr/lib/aerolume-cross/plain-mutexes.so)
# Compiler checks configure projects of their own, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES AEROLUME_CROSS_ARCH AEROLUME_SYSROOT)

# The architecture's line of the table: its QEMU and its compiler options.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/cross-architectures.txt" aerolume_cross_line
    REGEX "^${AEROLUME_CROSS_ARCH}[ \t]")
if(NOT AEROLUME_CROSS_ARCH OR NOT aerolume_cross_line)
    message(FATAL_ERROR "AEROLUME_CROSS_ARCH must name an architecture of "
        "cmake/cross-architectures.txt, not '${AEROLUME_CROSS_ARCH}'")
endif()
string(REGEX MATCH "^[^ \t]+[ \t]+([^ \t]+)[ \t]*(.*)$" aerolume_cross_line "${aerolume_cross_line}")
set(aerolume_cross_qemu "${CMAKE_MATCH_1}")
set(aerolume_cross_options "${CMAKE_MATCH_2}")

# The cross compiler's prefix (GNU type), the CPU as CMake names it, the
# folders under /usr/lib that hold the architecture's libraries (multiarch),
# and its byte order and this machine's.
foreach(variable IN ITEMS HOST_GNU_TYPE HOST_GNU_CPU HOST_MULTIARCH HOST_ARCH_ENDIAN BUILD_ARCH_ENDIAN)
    execute_process(COMMAND dpkg-architecture -a "${AEROLUME_CROSS_ARCH}" -qDEB_${variable}
        OUTPUT_VARIABLE aerolume_cross_${variable} OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "The cross build needs dpkg-architecture (dpkg-dev)")
    endif()
endforeach()

if(NOT IS_ABSOLUTE "${AEROLUME_SYSROOT}"
        OR NOT IS_DIRECTORY "${AEROLUME_SYSROOT}/usr/lib/${aerolume_cross_HOST_MULTIARCH}/cmake/Qt5")
    message(FATAL_ERROR "AEROLUME_SYSROOT must name an unpacked ${AEROLUME_CROSS_ARCH} sysroot "
        "(scripts/test-cross ${AEROLUME_CROSS_ARCH} makes one), not '${AEROLUME_SYSROOT}'")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${aerolume_cross_HOST_GNU_CPU})
set(CMAKE_C_COMPILER ${aerolume_cross_HOST_GNU_TYPE}-gcc)
set(CMAKE_CXX_COMPILER ${aerolume_cross_HOST_GNU_TYPE}-g++)
set(CMAKE_C_FLAGS_INIT "${aerolume_cross_options}")
set(CMAKE_CXX_FLAGS_INIT "${aerolume_cross_options}")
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
set(CMAKE_CROSSCOMPILING_EMULATOR ${aerolume_cross_qemu} -L "${AEROLUME_SYSROOT}"
    -E "QT_PLUGIN_PATH=${AEROLUME_SYSROOT}/usr/lib/${aerolume_cross_HOST_MULTIARCH}/qt5/plugins")
# Where the byte order differs from this machine's, QEMU cannot emulate the
# mutexes that inherit priority, nor can the tests' sound server share memory
# with its clients: the programs get plain mutexes (cmake/cross/plain-mutexes.c,
# which scripts/test-cross builds into the sysroot) and talk to the server over
# its socket alone (cmake/cross/pulse-client.conf).
if(NOT aerolume_cross_HOST_ARCH_ENDIAN STREQUAL aerolume_cross_BUILD_ARCH_ENDIAN)
    set(aerolume_cross_plain_mutexes "${AEROLUME_SYSROOT}/${AEROLUME_CROSS_PLAIN_MUTEXES}")
    if(NOT EXISTS "${aerolume_cross_plain_mutexes}")
        message(FATAL_ERROR "The sysroot has no ${AEROLUME_CROSS_PLAIN_MUTEXES} (scripts/test-cross builds it)")
    endif()
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E "LD_PRELOAD=${aerolume_cross_plain_mutexes}"
        -E "PULSE_CLIENTCONFIG=${CMAKE_CURRENT_LIST_DIR}/cross/pulse-client.conf")
endif()

# Qt's package files name the sysroot's moc, rcc and uic, built for the other
# architecture; the build runs this machine's instead (cmake/HostQtTools.cmake,
# read after each project()).
set(CMAKE_PROJECT_INCLUDE "${CMAKE_CURRENT_LIST_DIR}/HostQtTools.cmake")
