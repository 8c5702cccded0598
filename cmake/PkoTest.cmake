# pko_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [QT])
#
# Builds one GoogleTest executable and registers each of its tests with ctest, under the
# test's own name, so a failure names what broke and ctest runs the tests side by side. Every
# test is a process of its own in a fresh temporary working directory (the program works
# relative to the current directory), with its own XDG_CONFIG_HOME and XDG_CACHE_HOME inside
# it, a fixed locale and the offscreen Qt platform; each is labelled with the executable's name
# (ctest -L).
# QT links a main() that creates a QApplication first.
include(GoogleTest)

set(PKO_RUN_IN_TEMP_DIR ${CMAKE_CURRENT_LIST_DIR}/run-in-temp-dir)

function(pko_add_test)
    cmake_parse_arguments(ARG "QT" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    if(ARG_QT)
        target_link_libraries(${ARG_NAME} PRIVATE test_support_qt ${ARG_LIBS})
    else()
        target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main ${ARG_LIBS})
    endif()
    target_link_libraries(${ARG_NAME} PRIVATE GTest::gmock test_support)
    # The launcher wraps the listing of the tests as well as each run: listing constructs the
    # QApplication too, which needs the offscreen platform where there is no display. (ctest's
    # ENVIRONMENT property cannot carry several variables through the discovery.)
    set_target_properties(${ARG_NAME} PROPERTIES CROSSCOMPILING_EMULATOR
        "env;QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC;PKO_SOURCE_DIR=${PROJECT_SOURCE_DIR};${PKO_RUN_IN_TEMP_DIR}")
    # Listed when ctest runs, in its environment: a sanitizer build lists under the same
    # options its tests run with.
    gtest_discover_tests(${ARG_NAME}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${ARG_NAME})
endfunction()
