# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening flags for the game, as the Debian release it is built on
# builds its own packages with them: `DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags`, for the architecture the game is built for. Debian 12's
# are a strong stack protector, fortified libc calls, format-string warnings as
# errors, relocations read-only after start-up with every symbol bound at once,
# and a position-independent program; Debian 13 adds stack clash protection
# and the architecture's control-flow protection (-fcf-protection on amd64,
# -mbranch-protection=standard on arm64). Where dpkg-buildflags is missing,
# Debian 12's set stands in. install_deb_hardening checks the result.
include(CheckPIESupported)
check_pie_supported()

option(AEROLUME_HARDENING "Build the game with Debian's hardening flags" ON)

# The Debian architecture a cross build compiles for; empty in a native build,
# which is for this machine's.
set(AEROLUME_DEB_HOST_ARCH "")
if(CMAKE_CROSSCOMPILING)
    execute_process(COMMAND dpkg-architecture -t "${CMAKE_LIBRARY_ARCHITECTURE}" -qDEB_HOST_ARCH
        OUTPUT_VARIABLE AEROLUME_DEB_HOST_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT AEROLUME_DEB_HOST_ARCH)
        message(FATAL_ERROR "dpkg-architecture (dpkg-dev) names no Debian architecture for "
            "'${CMAKE_LIBRARY_ARCHITECTURE}'")
    endif()
endif()

# Debian 12's set, for a machine without dpkg-buildflags.
set(AEROLUME_FALLBACK_CPPFLAGS -Wdate-time -D_FORTIFY_SOURCE=2)
set(AEROLUME_FALLBACK_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
set(AEROLUME_FALLBACK_LDFLAGS -Wl,-z,relro -Wl,-z,now)

# What dpkg-buildflags is told: every hardening feature, and none of the
# reproducibility features that map the folder it runs in, which names no
# folder of the build; cmake/Install.cmake maps the source and build folders.
set(AEROLUME_DEB_BUILD_MAINT_OPTIONS "hardening=+all reproducible=-fixfilepath,-fixdebugpath")
find_program(AEROLUME_DPKG_BUILDFLAGS dpkg-buildflags)

# aerolume_buildflags(<NAME> <out>): the list of flags dpkg-buildflags gives
# for NAME (CXXFLAGS, CPPFLAGS, LDFLAGS), or the fallback's. Optimisation and
# debugging information (-O2 -g) are the build type's business and left out.
function(aerolume_buildflags name out)
    if(NOT AEROLUME_DPKG_BUILDFLAGS)
        set(${out} ${AEROLUME_FALLBACK_${name}} PARENT_SCOPE)
        return()
    endif()
    set(environment "DEB_BUILD_MAINT_OPTIONS=${AEROLUME_DEB_BUILD_MAINT_OPTIONS}")
    if(AEROLUME_DEB_HOST_ARCH)
        list(APPEND environment "DEB_HOST_ARCH=${AEROLUME_DEB_HOST_ARCH}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment}
            "${AEROLUME_DPKG_BUILDFLAGS}" --get ${name}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${name} failed (${status}): ${errors}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O|g)")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

aerolume_buildflags(CPPFLAGS AEROLUME_HARDENING_CPPFLAGS)
aerolume_buildflags(CXXFLAGS AEROLUME_HARDENING_CXXFLAGS)
aerolume_buildflags(LDFLAGS AEROLUME_HARDENING_LINK_OPTIONS)
if(AEROLUME_DPKG_BUILDFLAGS)
    set(source "dpkg-buildflags")
else()
    set(source "Debian 12's set: no dpkg-buildflags")
endif()
list(JOIN AEROLUME_HARDENING_CPPFLAGS " " cppflags)
list(JOIN AEROLUME_HARDENING_CXXFLAGS " " cxxflags)
list(JOIN AEROLUME_HARDENING_LINK_OPTIONS " " ldflags)
message(STATUS "Hardening flags (${source}): ${cppflags} ${cxxflags}; linker: ${ldflags}")
unset(source)
unset(cppflags)
unset(cxxflags)
unset(ldflags)

# glibc fortifies only optimised code, and warns about the definition otherwise.
set(AEROLUME_HARDENING_COMPILE_OPTIONS ${AEROLUME_HARDENING_CXXFLAGS})
foreach(flag IN LISTS AEROLUME_HARDENING_CPPFLAGS)
    if(flag MATCHES "^-[DU]_FORTIFY_SOURCE")
        set(flag "$<$<NOT:$<CONFIG:Debug>>:${flag}>")
    endif()
    list(APPEND AEROLUME_HARDENING_COMPILE_OPTIONS "${flag}")
endforeach()

# aerolume_harden(<target>): builds <target> with the hardening set, unless
# AEROLUME_HARDENING is off.
function(aerolume_harden target)
    if(NOT AEROLUME_HARDENING)
        return()
    endif()
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_compile_options(${target} PRIVATE ${AEROLUME_HARDENING_COMPILE_OPTIONS})
    target_link_options(${target} PRIVATE ${AEROLUME_HARDENING_LINK_OPTIONS})
endfunction()
