# SPDX-License-Identifier: GPL-3.0-or-later
# diary_add_test(NAME SOURCES ... LIBS ... [COST SECONDS]): one Qt Test executable, run headless.
# COST is about how many seconds the test runs in the slower of the two test passes (under the sanitizers). ctest
# starts the tests of the highest cost first when it has no timings of its own yet, as on a fresh checkout, so the
# long tests run beside the many short ones instead of starting last and running alone at the end.
function(diary_add_test name)
    cmake_parse_arguments(ARG "" "COST" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test testsupport diaryassets ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                            TIMEOUT 600)
    if(ARG_COST)
        set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
    endif()
endfunction()
