# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests that need a program the build itself does not (an X server, valgrind,
# lintian, ...) are left out when it is missing, so that the unit tests still
# configure and run on a machine without it. scripts/test installs every tool
# (scripts/packages-test.txt), so there the whole suite runs.

# aerolume_find_test_tools(<var> FOR <tests> PROGRAMS <program>... [PYTHON_MODULES <module>...])
# Sets <var> to TRUE when every program is on the PATH (each one's path is then
# in AEROLUME_TOOL_<program>) and python3 imports every module, otherwise to
# FALSE; <tests> says what is left out, for the summary at the end of configure.
# Python modules are looked for with the python3 that PROGRAMS must name, once
# every program is there.
function(aerolume_find_test_tools var)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOR" "PROGRAMS;PYTHON_MODULES")
    if(NOT arg_FOR OR NOT arg_PROGRAMS OR arg_UNPARSED_ARGUMENTS
            OR (arg_PYTHON_MODULES AND NOT python3 IN_LIST arg_PROGRAMS))
        message(FATAL_ERROR "aerolume_find_test_tools(${var} FOR <tests> PROGRAMS <program>... [PYTHON_MODULES <module>...]) with python3 among the programs: ${ARGN}")
    endif()
    set(found TRUE)
    foreach(program IN LISTS arg_PROGRAMS)
        find_program(AEROLUME_TOOL_${program} ${program})
        if(NOT AEROLUME_TOOL_${program})
            aerolume_note_missing_test_tool(${program} "${arg_FOR}")
            set(found FALSE)
        endif()
    endforeach()
    if(found)
        foreach(module IN LISTS arg_PYTHON_MODULES)
            execute_process(COMMAND "${AEROLUME_TOOL_python3}" -c "import ${module}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
            if(NOT status EQUAL 0)
                aerolume_note_missing_test_tool("python3 module ${module}" "${arg_FOR}")
                set(found FALSE)
            endif()
        endforeach()
    endif()
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# Remembers that <tool> is missing and that <tests> are left out without it.
function(aerolume_note_missing_test_tool tool tests)
    set_property(GLOBAL APPEND PROPERTY AEROLUME_MISSING_TEST_TOOLS "${tool}")
    set_property(GLOBAL APPEND PROPERTY "AEROLUME_LEFT_OUT_WITHOUT_${tool}" "${tests}")
endfunction()

# One message for each missing tool, naming every group of tests left out
# without it; called once, after every folder has registered its tests.
function(aerolume_report_missing_test_tools)
    get_property(tools GLOBAL PROPERTY AEROLUME_MISSING_TEST_TOOLS)
    list(REMOVE_DUPLICATES tools)
    foreach(tool IN LISTS tools)
        get_property(left_out GLOBAL PROPERTY "AEROLUME_LEFT_OUT_WITHOUT_${tool}")
        list(REMOVE_DUPLICATES left_out)
        list(JOIN left_out "; " left_out)
        message(STATUS "Test tool not found: ${tool} (scripts/packages-test.txt installs it). "
            "Left out: ${left_out}")
    endforeach()
endfunction()
