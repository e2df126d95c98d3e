# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every suite that starts the real game (end-to-end tests, fault runs, install
# starts) runs a Python driver on the harness package at the top of the source
# tree; this is the one place that says how such a driver is run.

# Debian's interpreter, which the test packages are installed for.
find_program(AEROLUME_HARNESS_PYTHON python3 HINTS /usr/bin)
if(NOT AEROLUME_HARNESS_PYTHON)
    message(FATAL_ERROR "The tests that start the game need python3 (scripts/packages-test.txt installs it).")
endif()

# aerolume_add_harness_test(<name> <script> ARTEFACTS <folder> [ARGS <arg>...] [ENVIRONMENT <VAR=value>...])
# Registers the driver with the environment the harness reads (harness/__init__.py)
# and any further variables; the caller sets the test's other properties.
function(aerolume_add_harness_test name script)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "ARTEFACTS" "ARGS;ENVIRONMENT")
    add_test(NAME ${name} COMMAND "${AEROLUME_HARNESS_PYTHON}" -B "${script}" ${arg_ARGS})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "PYTHONPATH=${PROJECT_SOURCE_DIR};AEROLUME_GAME=$<TARGET_FILE:aerolume>;AEROLUME_ROOT=${PROJECT_SOURCE_DIR};AEROLUME_LEVEL_FACTS=$<TARGET_FILE:aerolume_levelfacts>;AEROLUME_ARTEFACTS=${arg_ARTEFACTS};${arg_ENVIRONMENT}")
endfunction()
