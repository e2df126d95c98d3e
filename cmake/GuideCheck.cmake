# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The guides (README.md, CONTRIBUTING.md, docs/ARCHITECTURE.md) name only what
# exists: guides_names checks their paths, CMake and CTest names, harness names
# down to their members, file tables (every file of the work tree that git does
# not ignore) and the fact table's readers; guides_labels checks the README's
# label list against
# `ctest --print-labels`. Included last, when every folder has made its targets
# and registered its tests.
aerolume_find_test_tools(AEROLUME_GUIDE_TOOLS_FOUND FOR "guides_names, guides_labels" PROGRAMS python3 git)
if(NOT AEROLUME_GUIDE_TOOLS_FOUND)
    return()
endif()

# Sets <out> to the build-system targets of <folder> and of every folder below it.
function(aerolume_collect_targets folder out)
    get_property(found DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS subfolders)
        aerolume_collect_targets("${subfolder}" below)
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

aerolume_collect_targets("${PROJECT_SOURCE_DIR}" aerolume_targets)
list(JOIN aerolume_targets "\n" aerolume_targets)
file(WRITE "${PROJECT_BINARY_DIR}/aerolume-targets.txt" "${aerolume_targets}\n")

set(aerolume_guide_check "${PROJECT_SOURCE_DIR}/tests/guides/checkguides.py")
set(aerolume_guide_arguments "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}" "${CMAKE_CTEST_COMMAND}")
add_test(NAME guides_names COMMAND "${AEROLUME_TOOL_python3}" -B "${aerolume_guide_check}" names
    ${aerolume_guide_arguments})
add_test(NAME guides_check_finds_faults
    COMMAND "${AEROLUME_TOOL_python3}" -B "${PROJECT_SOURCE_DIR}/tests/guides/test_checkguides.py")
set_tests_properties(guides_names guides_check_finds_faults PROPERTIES LABELS format)

# The labels printed depend on the tests registered: a build that leaves tests
# out for a missing tool, or the sanitizer build with its own label, prints
# another list than the README's.
get_property(aerolume_missing_tools GLOBAL PROPERTY AEROLUME_MISSING_TEST_TOOLS)
if(aerolume_missing_tools OR CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    message(STATUS "guides_labels left out: this build registers another set of tests than the full one")
    return()
endif()
add_test(NAME guides_labels COMMAND "${AEROLUME_TOOL_python3}" -B "${aerolume_guide_check}" labels
    ${aerolume_guide_arguments})
set_tests_properties(guides_labels PROPERTIES LABELS format)
