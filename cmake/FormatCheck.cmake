# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file of the tree, the generators and tests included, keeps the
# root .clang-format's layout; format_cpp fails on the first one that does not.
aerolume_find_test_tools(AEROLUME_FORMAT_TOOLS_FOUND FOR format_cpp PROGRAMS clang-format)
if(AEROLUME_FORMAT_TOOLS_FOUND)
    file(GLOB_RECURSE aerolume_cpp_sources LIST_DIRECTORIES false CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
        "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.h"
        "${PROJECT_SOURCE_DIR}/tests/*.cpp" "${PROJECT_SOURCE_DIR}/tests/*.h" "${PROJECT_SOURCE_DIR}/tests/*.c"
        "${PROJECT_SOURCE_DIR}/bench/*.cpp" "${PROJECT_SOURCE_DIR}/bench/*.h"
        "${PROJECT_SOURCE_DIR}/tools/*.cpp" "${PROJECT_SOURCE_DIR}/tools/*.h" "${PROJECT_SOURCE_DIR}/tools/*.hpp")
    add_test(NAME format_cpp
        COMMAND "${AEROLUME_TOOL_clang-format}" --dry-run -Werror ${aerolume_cpp_sources}
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
    set_tests_properties(format_cpp PROPERTIES LABELS format)
endif()
