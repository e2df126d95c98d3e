# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# QtTest programs that link the game and run offscreen: the unit and widget
# tests in tests/, the reliability tests and the frame comparison in bench/.
# Qt refuses a runtime directory that others may read, and root has none of its own.
set(AEROLUME_TEST_RUNTIME_DIR "${PROJECT_BINARY_DIR}/xdg-runtime")
file(MAKE_DIRECTORY "${AEROLUME_TEST_RUNTIME_DIR}")
execute_process(COMMAND chmod 0700 "${AEROLUME_TEST_RUNTIME_DIR}")
set(AEROLUME_WIDGET_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "XDG_RUNTIME_DIR=${AEROLUME_TEST_RUNTIME_DIR}"
    # VLC reports every stream a test stops before it is buffered; its log stays off.
    "VLC_VERBOSE=-1")

# A sound server of the tests' own, playing into a null sink (tests/soundserver.sh):
# CTest starts it before the first test that plays sound and stops it after the
# last. Without pulseaudio the tests run as well, their output then full of the
# sound system's warnings about the missing server.
aerolume_find_test_tools(AEROLUME_TEST_SOUND_SERVER_FOUND
    FOR "the widget tests' sound server (the tests still run)" PROGRAMS pulseaudio pactl python3)
set(AEROLUME_TEST_SOUND_DIR "${PROJECT_BINARY_DIR}/test-sound")
if(AEROLUME_TEST_SOUND_SERVER_FOUND)
    list(APPEND AEROLUME_WIDGET_TEST_ENVIRONMENT
        "PULSE_RUNTIME_PATH=${AEROLUME_TEST_SOUND_DIR}/run"
        "PULSE_SERVER=unix:${AEROLUME_TEST_SOUND_DIR}/run/native")
    add_test(NAME test_sound_server_start
        COMMAND sh "${PROJECT_SOURCE_DIR}/tests/soundserver.sh" start "${AEROLUME_TEST_SOUND_DIR}")
    add_test(NAME test_sound_server_stop
        COMMAND sh "${PROJECT_SOURCE_DIR}/tests/soundserver.sh" stop "${AEROLUME_TEST_SOUND_DIR}")
    set_tests_properties(test_sound_server_start PROPERTIES FIXTURES_SETUP test_sound_server
        ENVIRONMENT "PYTHON=${AEROLUME_TOOL_python3}")
    set_tests_properties(test_sound_server_stop PROPERTIES FIXTURES_CLEANUP test_sound_server)
endif()

# aerolume_add_test(<name> [SUPPORT <library>] [LABELS <label>...] [ENVIRONMENT <VAR=value>...])
# Builds <name>.cpp of the calling folder with the game's pictures and runs it
# in the project root, where ./Sfx/ holds the game's sounds. SUPPORT defaults
# to aerolume_testsupport, LABELS to unit; ENVIRONMENT adds to the widget
# environment.
function(aerolume_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUPPORT" "LABELS;ENVIRONMENT")
    if(NOT arg_SUPPORT)
        set(arg_SUPPORT aerolume_testsupport)
    endif()
    if(NOT arg_LABELS)
        set(arg_LABELS unit)
    endif()
    add_executable(${name} ${name}.cpp $<TARGET_OBJECTS:aerolume_resources>)
    target_link_libraries(${name} PRIVATE ${arg_SUPPORT})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${AEROLUME_WIDGET_TEST_ENVIRONMENT};${arg_ENVIRONMENT}"
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        LABELS "${arg_LABELS}")
    if(AEROLUME_TEST_SOUND_SERVER_FOUND)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED test_sound_server)
    endif()
endfunction()
