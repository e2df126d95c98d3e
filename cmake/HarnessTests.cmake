# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every suite that starts the real game (end-to-end tests, fault runs, install
# starts) runs a Python driver on the harness package at the top of the source
# tree; this is the one place that says how such a driver is run.

# What every run of the harness starts or reads with: a private X server with
# its window manager, real input, screenshots, a private audio server and its
# recordings. Without one of them no driver is registered.
aerolume_find_test_tools(AEROLUME_HARNESS_TOOLS_FOUND NATIVE
    FOR "every test that starts the game (labels e2e and fault, install_smoke, install_wayland_start)"
    PROGRAMS python3 Xvfb openbox xdotool xdpyinfo xprop xwininfo xset xwd
        pulseaudio pactl pacat parec sox taskset
    PYTHON_MODULES PIL numpy psutil)

# aerolume_add_harness_test(<name> <script> ARTEFACTS <folder> [ARGS <arg>...] [ENVIRONMENT <VAR=value>...])
# Registers the driver with the environment the harness reads (harness/__init__.py)
# and any further variables; the caller sets the test's other properties, and
# registers it only when AEROLUME_HARNESS_TOOLS_FOUND.
function(aerolume_add_harness_test name script)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "ARTEFACTS" "ARGS;ENVIRONMENT")
    add_test(NAME ${name} COMMAND "${AEROLUME_TOOL_python3}" -B "${script}" ${arg_ARGS})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "PYTHONPATH=${PROJECT_SOURCE_DIR};AEROLUME_GAME=$<TARGET_FILE:aerolume>;AEROLUME_ROOT=${PROJECT_SOURCE_DIR};AEROLUME_LEVEL_FACTS=$<TARGET_FILE:aerolume_levelfacts>;AEROLUME_ARTEFACTS=${arg_ARTEFACTS};AEROLUME_PHONON_BACKEND_GLOB=${AEROLUME_PHONON_BACKEND_GLOB};${arg_ENVIRONMENT}")
endfunction()
