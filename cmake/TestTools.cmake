# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests that need a program the build itself does not (an X server, valgrind,
# lintian, ...) are left out when it is missing, so that the unit tests still
# configure and run on a machine without it. scripts/test installs every tool
# (scripts/packages-test.txt), so there the whole suite runs.

# Debian's interpreter, which the test packages (python3-numpy, ...) are
# installed for, comes before any other python3 on the PATH, for every test.
find_program(AEROLUME_TOOL_python3 python3 HINTS /usr/bin)

# aerolume_find_test_tools(<var> FOR <tests> [NATIVE] PROGRAMS <program>... [PYTHON_MODULES <module>...])
# Sets <var> to TRUE when every program is on the PATH (each one's path is then
# in AEROLUME_TOOL_<program>) and python3 imports every module, otherwise to
# FALSE; <tests> says what is left out, for the summary at the end of configure.
# Python modules are looked for with the python3 that PROGRAMS must name, once
# every program is there. NATIVE says that the tools run the build's own
# programs, which a cross build's are not: there <var> is always FALSE.
function(aerolume_find_test_tools var)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NATIVE" "FOR" "PROGRAMS;PYTHON_MODULES")
    if(NOT arg_FOR OR NOT arg_PROGRAMS OR arg_UNPARSED_ARGUMENTS
            OR (arg_PYTHON_MODULES AND NOT python3 IN_LIST arg_PROGRAMS))
        message(FATAL_ERROR "aerolume_find_test_tools(${var} FOR <tests> [NATIVE] PROGRAMS <program>... [PYTHON_MODULES <module>...]) with python3 among the programs: ${ARGN}")
    endif()
    if(arg_NATIVE AND CMAKE_CROSSCOMPILING)
        aerolume_leave_out_of_cross_build("${arg_FOR}"
            "they start the build's programs from this machine's tools directly, not through QEMU")
        set(${var} FALSE PARENT_SCOPE)
        return()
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

# aerolume_leave_out_of_cross_build(<tests> <reason>)
# Remembers that a cross build leaves <tests> out, and why, for the summary.
# Its programs run only under its CMAKE_CROSSCOMPILING_EMULATOR; the unit tests
# run there.
function(aerolume_leave_out_of_cross_build tests reason)
    set_property(GLOBAL APPEND PROPERTY AEROLUME_LEFT_OUT_OF_CROSS_BUILD "${tests} (${reason})")
endfunction()

# One message for each missing tool, naming every group of tests left out
# without it, and one for the tests a cross build leaves out; called once,
# after every folder has registered its tests.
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
    get_property(left_out GLOBAL PROPERTY AEROLUME_LEFT_OUT_OF_CROSS_BUILD)
    if(left_out)
        list(JOIN left_out "; " left_out)
        message(STATUS "Cross build for ${CMAKE_SYSTEM_PROCESSOR}, left out: ${left_out}")
    endif()
endfunction()
