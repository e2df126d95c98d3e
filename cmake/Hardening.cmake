# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening set for the game, as Debian 12 builds its packages with it
# (`DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags`): a strong stack
# protector, fortified libc calls, format-string warnings as errors, relocations
# read-only after start-up with every symbol bound at once, and a
# position-independent program. install_deb_hardening checks the result.
include(CheckPIESupported)
check_pie_supported()

option(AEROLUME_HARDENING "Build the game with Debian's hardening flags" ON)

set(AEROLUME_HARDENING_COMPILE_OPTIONS
    -fstack-protector-strong -Wformat -Werror=format-security -Wdate-time)
# glibc fortifies only optimised code, and warns about the definition otherwise.
set(AEROLUME_HARDENING_DEFINITIONS $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
set(AEROLUME_HARDENING_LINK_OPTIONS -Wl,-z,relro -Wl,-z,now)

# aerolume_harden(<target>): builds <target> with the hardening set, unless
# AEROLUME_HARDENING is off.
function(aerolume_harden target)
    if(NOT AEROLUME_HARDENING)
        return()
    endif()
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_compile_options(${target} PRIVATE ${AEROLUME_HARDENING_COMPILE_OPTIONS})
    target_compile_definitions(${target} PRIVATE ${AEROLUME_HARDENING_DEFINITIONS})
    target_link_options(${target} PRIVATE ${AEROLUME_HARDENING_LINK_OPTIONS})
endfunction()
