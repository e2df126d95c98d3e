# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of the desktop files, a staged install, the Debian package and its
# debug-symbol package (their contents, gdb reading the symbols, Debian's
# checker, the hardening, two builds from two copies of the sources giving the
# same bytes) and a start of the installed game. Staged
# trees live in the build tree; the install and the package both write the
# build tree's install manifest, hence the lock.
set(AEROLUME_INSTALL_TEST_DIR "${PROJECT_BINARY_DIR}/install-test")
set(AEROLUME_STAGED_ROOT "${AEROLUME_INSTALL_TEST_DIR}/destdir")
set(AEROLUME_DEB_DIR "${AEROLUME_INSTALL_TEST_DIR}/deb")
set(AEROLUME_REPRODUCIBLE_DIR "${AEROLUME_INSTALL_TEST_DIR}/reproducible")
# Each of the two package builds compiles the game with this many jobs.
set(AEROLUME_REPRODUCIBLE_JOBS 4)
set(AEROLUME_TEST_PREFIX /usr)
set(AEROLUME_INSTALL_TEST_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}")
set(AEROLUME_LAYOUT_ENVIRONMENT
    "AEROLUME_APP_ID=${AEROLUME_APP_ID}"
    "AEROLUME_BINDIR=${CMAKE_INSTALL_BINDIR}"
    "AEROLUME_GAMES_DIR=${AEROLUME_GAMES_DIR}"
    "AEROLUME_PROGRAM_DIR=${AEROLUME_PROGRAM_DIR}"
    "AEROLUME_DATA_DIR=${AEROLUME_DATA_DIR}"
    "AEROLUME_SHARE_DIR=${CMAKE_INSTALL_DATADIR}"
    "AEROLUME_MAN_DIR=${AEROLUME_MAN_DIR}"
    "AEROLUME_DOC_DIR=${CMAKE_INSTALL_DOCDIR}"
    "AEROLUME_DEB_LIBRARIES=${AEROLUME_DEB_LIBRARIES}"
    "AEROLUME_PHONON_BACKEND_PACKAGE=${AEROLUME_PHONON_BACKEND_PACKAGE}"
    "AEROLUME_QT_WAYLAND_PACKAGE=${AEROLUME_QT_WAYLAND_PACKAGE}"
    "AEROLUME_SOUND_SERVER_PACKAGES=${AEROLUME_SOUND_SERVER_PACKAGES}")

# Every test registered here, for the label at the end.
set(AEROLUME_INSTALL_TESTS)

aerolume_find_test_tools(AEROLUME_DESKTOP_CHECK_FOUND FOR install_desktop_entry PROGRAMS desktop-file-validate)
if(AEROLUME_DESKTOP_CHECK_FOUND)
    add_test(NAME install_desktop_entry
        COMMAND "${AEROLUME_TOOL_desktop-file-validate}" "${AEROLUME_PACKAGING_DIR}/${AEROLUME_APP_ID}.desktop")
    list(APPEND AEROLUME_INSTALL_TESTS install_desktop_entry)
endif()
aerolume_find_test_tools(AEROLUME_APPSTREAM_FOUND FOR "install_metainfo, install_layout, install_deb_contents"
    PROGRAMS appstreamcli)
if(AEROLUME_APPSTREAM_FOUND)
    add_test(NAME install_metainfo
        COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/validate-appstream.sh" validate
            "${AEROLUME_PACKAGING_DIR}/${AEROLUME_APP_ID}.metainfo.xml")
    list(APPEND AEROLUME_INSTALL_TESTS install_metainfo)
endif()

add_test(NAME install_staged
    COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/stage-install.sh"
        "${CMAKE_COMMAND}" "${PROJECT_BINARY_DIR}" "${AEROLUME_STAGED_ROOT}" "${AEROLUME_TEST_PREFIX}")
set_tests_properties(install_staged PROPERTIES
    FIXTURES_SETUP aerolume_staged
    RESOURCE_LOCK aerolume_install_manifest)
list(APPEND AEROLUME_INSTALL_TESTS install_staged)

# The layout checks read each file's kind with `file`.
aerolume_find_test_tools(AEROLUME_LAYOUT_TOOLS_FOUND FOR "install_layout, install_deb_contents" PROGRAMS file)
if(AEROLUME_LAYOUT_TOOLS_FOUND AND AEROLUME_APPSTREAM_FOUND)
    add_test(NAME install_layout
        COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/check-layout.sh"
            "${AEROLUME_STAGED_ROOT}${AEROLUME_TEST_PREFIX}")
    set_tests_properties(install_layout PROPERTIES
        FIXTURES_REQUIRED aerolume_staged
        ENVIRONMENT "${AEROLUME_LAYOUT_ENVIRONMENT}")
    list(APPEND AEROLUME_INSTALL_TESTS install_layout)
endif()

# The installed game started through the test harness: each test, its driver
# and what it needs besides the harness, on X and as a native client of a
# headless Wayland compositor.
set(AEROLUME_INSTALL_STARTS
    install_smoke smoke-start.py ""
    install_wayland_start wayland-start.py weston
)
while(AEROLUME_INSTALL_STARTS)
    list(POP_FRONT AEROLUME_INSTALL_STARTS name script tool)
    if(tool)
        aerolume_find_test_tools(tool_found FOR ${name} PROGRAMS ${tool})
    else()
        set(tool_found TRUE)
    endif()
    if(NOT AEROLUME_HARNESS_TOOLS_FOUND OR NOT tool_found)
        continue()
    endif()
    aerolume_add_harness_test(${name} "${AEROLUME_INSTALL_TEST_SCRIPTS}/${script}"
        ARGS "${AEROLUME_STAGED_ROOT}${AEROLUME_TEST_PREFIX}"
        ARTEFACTS "${AEROLUME_INSTALL_TEST_DIR}/artifacts"
        ENVIRONMENT ${AEROLUME_LAYOUT_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED aerolume_staged TIMEOUT 120)
    list(APPEND AEROLUME_INSTALL_TESTS ${name})
endwhile()

# CPack asks dpkg-shlibdeps for the libraries' packages; the checks unpack
# the package with dpkg-deb.
aerolume_find_test_tools(AEROLUME_DEB_TOOLS_FOUND FOR "every install_deb_ test"
    PROGRAMS dpkg-shlibdeps dpkg-deb)
if(AEROLUME_DEB_TOOLS_FOUND)
    add_test(NAME install_deb_build
        COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/build-deb.sh"
            "${CMAKE_CPACK_COMMAND}" "${PROJECT_BINARY_DIR}" "${AEROLUME_DEB_DIR}")
    set_tests_properties(install_deb_build PROPERTIES
        FIXTURES_SETUP aerolume_deb
        RESOURCE_LOCK aerolume_install_manifest
        TIMEOUT 300)
    list(APPEND AEROLUME_INSTALL_TESTS install_deb_build)
endif()

aerolume_find_test_tools(AEROLUME_CHANGELOG_TOOLS_FOUND FOR install_deb_contents PROGRAMS dpkg-parsechangelog)
if(AEROLUME_DEB_TOOLS_FOUND AND AEROLUME_LAYOUT_TOOLS_FOUND AND AEROLUME_APPSTREAM_FOUND
        AND AEROLUME_CHANGELOG_TOOLS_FOUND)
    # The package is for the cross build's architecture, or for this machine's.
    set(deb_architecture "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
    if(NOT deb_architecture)
        execute_process(COMMAND dpkg --print-architecture
            OUTPUT_VARIABLE deb_architecture OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    if(CMAKE_CROSSCOMPILING)
        set(program_runs_here 0)
    else()
        set(program_runs_here 1)
    endif()
    add_test(NAME install_deb_contents
        COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/check-deb.sh"
            "${AEROLUME_DEB_DIR}" "${AEROLUME_TEST_PREFIX}")
    set_tests_properties(install_deb_contents PROPERTIES
        FIXTURES_REQUIRED aerolume_deb
        ENVIRONMENT "${AEROLUME_LAYOUT_ENVIRONMENT};AEROLUME_DEB_ARCHITECTURE=${deb_architecture};AEROLUME_PROGRAM_RUNS_HERE=${program_runs_here}")
    list(APPEND AEROLUME_INSTALL_TESTS install_deb_contents)
endif()

# gdb reads this machine's programs, gdb-multiarch a cross build's.
if(CMAKE_CROSSCOMPILING)
    set(AEROLUME_DBGSYM_GDB_PROGRAM gdb-multiarch)
else()
    set(AEROLUME_DBGSYM_GDB_PROGRAM gdb)
endif()
aerolume_find_test_tools(AEROLUME_DBGSYM_TOOLS_FOUND FOR install_deb_dbgsym
    PROGRAMS ${AEROLUME_DBGSYM_GDB_PROGRAM})
if(AEROLUME_DEB_TOOLS_FOUND AND AEROLUME_DBGSYM_TOOLS_FOUND)
    add_test(NAME install_deb_dbgsym
        COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/check-dbgsym.sh"
            "${AEROLUME_DEB_DIR}" "${AEROLUME_TEST_PREFIX}" "${AEROLUME_TOOL_${AEROLUME_DBGSYM_GDB_PROGRAM}}")
    set_tests_properties(install_deb_dbgsym PROPERTIES
        FIXTURES_REQUIRED aerolume_deb
        ENVIRONMENT "${AEROLUME_LAYOUT_ENVIRONMENT}")
    list(APPEND AEROLUME_INSTALL_TESTS install_deb_dbgsym)
endif()

aerolume_find_test_tools(AEROLUME_LINTIAN_FOUND FOR install_deb_lintian PROGRAMS lintian)
if(AEROLUME_DEB_TOOLS_FOUND AND AEROLUME_LINTIAN_FOUND)
    add_test(NAME install_deb_lintian
        COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/lintian-deb.sh" "${AEROLUME_DEB_DIR}")
    set_tests_properties(install_deb_lintian PROPERTIES
        FIXTURES_REQUIRED aerolume_deb
        TIMEOUT 300)
    list(APPEND AEROLUME_INSTALL_TESTS install_deb_lintian)
endif()

aerolume_find_test_tools(AEROLUME_HARDENING_CHECK_FOUND FOR install_deb_hardening PROGRAMS hardening-check)
if(AEROLUME_DEB_TOOLS_FOUND AND AEROLUME_HARDENING_CHECK_FOUND)
    add_test(NAME install_deb_hardening
        COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/check-hardening.sh" "${AEROLUME_DEB_DIR}"
            "${CMAKE_CXX_COMPILER}")
    set_tests_properties(install_deb_hardening PROPERTIES FIXTURES_REQUIRED aerolume_deb)
    list(APPEND AEROLUME_INSTALL_TESTS install_deb_hardening)
endif()

if(AEROLUME_DEB_TOOLS_FOUND AND CMAKE_CROSSCOMPILING)
    aerolume_leave_out_of_cross_build(install_deb_reproducible
        "it builds the package twice more, with the compiler alone and without the toolchain file")
elseif(AEROLUME_DEB_TOOLS_FOUND)
    add_test(NAME install_deb_reproducible
        COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/check-reproducible.sh"
            "${CMAKE_COMMAND}" "${CMAKE_CPACK_COMMAND}" "${PROJECT_SOURCE_DIR}"
            "${AEROLUME_REPRODUCIBLE_DIR}" "${CMAKE_CXX_COMPILER}" ${AEROLUME_REPRODUCIBLE_JOBS})
    set_tests_properties(install_deb_reproducible PROPERTIES
        PROCESSORS ${AEROLUME_REPRODUCIBLE_JOBS}
        TIMEOUT 900)
    list(APPEND AEROLUME_INSTALL_TESTS install_deb_reproducible)
endif()

set_tests_properties(${AEROLUME_INSTALL_TESTS} PROPERTIES LABELS install)
