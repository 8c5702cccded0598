# pko_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [QT])
#
# Builds one GoogleTest executable and registers it with ctest. Every run gets a fresh
# temporary working directory (the program works relative to the current directory), its
# own XDG_CONFIG_HOME inside it, a fixed locale and the offscreen Qt platform.
# QT links a main() that creates a QApplication first.
function(pko_add_test)
    cmake_parse_arguments(ARG "QT" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    if(ARG_QT)
        target_link_libraries(${ARG_NAME} PRIVATE test_support_qt ${ARG_LIBS})
    else()
        target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main ${ARG_LIBS})
    endif()
    target_link_libraries(${ARG_NAME} PRIVATE GTest::gmock test_support)
    add_test(NAME ${ARG_NAME}
             COMMAND ${PKO_RUN_IN_TEMP_DIR} $<TARGET_FILE:${ARG_NAME}>)
    set_tests_properties(${ARG_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC;PKO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

set(PKO_RUN_IN_TEMP_DIR ${CMAKE_CURRENT_LIST_DIR}/run-in-temp-dir)
