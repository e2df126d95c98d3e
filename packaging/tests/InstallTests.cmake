# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of the desktop files, a staged install, the Debian package (its
# contents, Debian's checker, a second build giving the same bytes) and a start
# of the installed game. Staged trees live in the build tree; the install and
# the package both write the build tree's install manifest, hence the lock.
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
    "AEROLUME_DOC_DIR=${CMAKE_INSTALL_DOCDIR}")

add_test(NAME install_desktop_entry
    COMMAND desktop-file-validate "${AEROLUME_PACKAGING_DIR}/${AEROLUME_APP_ID}.desktop")
add_test(NAME install_metainfo
    COMMAND appstreamcli validate --no-net --strict
        "${AEROLUME_PACKAGING_DIR}/${AEROLUME_APP_ID}.metainfo.xml")

add_test(NAME install_staged
    COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/stage-install.sh"
        "${CMAKE_COMMAND}" "${PROJECT_BINARY_DIR}" "${AEROLUME_STAGED_ROOT}" "${AEROLUME_TEST_PREFIX}")
set_tests_properties(install_staged PROPERTIES
    FIXTURES_SETUP aerolume_staged
    RESOURCE_LOCK aerolume_install_manifest)

add_test(NAME install_layout
    COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/check-layout.sh"
        "${AEROLUME_STAGED_ROOT}${AEROLUME_TEST_PREFIX}")
set_tests_properties(install_layout PROPERTIES
    FIXTURES_REQUIRED aerolume_staged
    ENVIRONMENT "${AEROLUME_LAYOUT_ENVIRONMENT}")

# The installed game started through the test harness: each test and its driver,
# on X and as a native client of a headless Wayland compositor.
set(AEROLUME_INSTALL_STARTS
    install_smoke smoke-start.py
    install_wayland_start wayland-start.py
)
while(AEROLUME_INSTALL_STARTS)
    list(POP_FRONT AEROLUME_INSTALL_STARTS name script)
    aerolume_add_harness_test(${name} "${AEROLUME_INSTALL_TEST_SCRIPTS}/${script}"
        ARGS "${AEROLUME_STAGED_ROOT}${AEROLUME_TEST_PREFIX}"
        ARTEFACTS "${AEROLUME_INSTALL_TEST_DIR}/artifacts"
        ENVIRONMENT ${AEROLUME_LAYOUT_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED aerolume_staged TIMEOUT 120)
endwhile()

add_test(NAME install_deb_build
    COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/build-deb.sh"
        "${CMAKE_CPACK_COMMAND}" "${PROJECT_BINARY_DIR}" "${AEROLUME_DEB_DIR}")
set_tests_properties(install_deb_build PROPERTIES
    FIXTURES_SETUP aerolume_deb
    RESOURCE_LOCK aerolume_install_manifest
    TIMEOUT 300)

add_test(NAME install_deb_contents
    COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/check-deb.sh"
        "${AEROLUME_DEB_DIR}" "${AEROLUME_TEST_PREFIX}")
set_tests_properties(install_deb_contents PROPERTIES
    FIXTURES_REQUIRED aerolume_deb
    ENVIRONMENT "${AEROLUME_LAYOUT_ENVIRONMENT}")

add_test(NAME install_deb_lintian
    COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/lintian-deb.sh" "${AEROLUME_DEB_DIR}")
set_tests_properties(install_deb_lintian PROPERTIES
    FIXTURES_REQUIRED aerolume_deb
    TIMEOUT 300)

add_test(NAME install_deb_reproducible
    COMMAND bash "${AEROLUME_INSTALL_TEST_SCRIPTS}/check-reproducible.sh"
        "${CMAKE_COMMAND}" "${CMAKE_CPACK_COMMAND}" "${PROJECT_SOURCE_DIR}"
        "${AEROLUME_REPRODUCIBLE_DIR}" "${CMAKE_CXX_COMPILER}" ${AEROLUME_REPRODUCIBLE_JOBS})
set_tests_properties(install_deb_reproducible PROPERTIES
    PROCESSORS ${AEROLUME_REPRODUCIBLE_JOBS}
    TIMEOUT 900)

set_tests_properties(
    install_desktop_entry install_metainfo install_staged install_layout
    install_smoke install_wayland_start install_deb_build install_deb_contents install_deb_lintian
    install_deb_reproducible
    PROPERTIES LABELS install)
