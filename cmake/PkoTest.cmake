# pko_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [QT])
#
# Builds one GoogleTest executable and registers each of its tests with ctest, under the
# test's own name, so a failure names what broke and ctest runs the tests side by side. Every
# test is a process of its own in a fresh temporary working directory (the program works
# relative to the current directory), with its own XDG_CONFIG_HOME and XDG_CACHE_HOME inside
# it, a fixed locale and the offscreen Qt platform; each is labelled with the executable's name
# (ctest -L).
# QT links a main() that creates a QApplication first. OFFICE joins the private PostgreSQL
# server of the build (see pko_office_server below): its tests run while it is up and find it
# through tests/support/office_test_server.h.
include(GoogleTest)

set(PKO_RUN_IN_TEMP_DIR ${CMAKE_CURRENT_LIST_DIR}/run-in-temp-dir)
set(PKO_OFFICE_SERVER ${CMAKE_CURRENT_LIST_DIR}/office-server)
# Where the running server's socket directory is written; one server per build directory.
set(PKO_OFFICE_SERVER_STATE ${CMAKE_BINARY_DIR}/office-server.state)

function(pko_add_test)
    cmake_parse_arguments(ARG "QT;OFFICE" "NAME" "SOURCES;LIBS" ${ARGN})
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
    set(office_environment "")
    set(office_properties "")
    if(ARG_OFFICE)
        pko_office_server()
        set(office_environment "PKO_OFFICE_SERVER_STATE=${PKO_OFFICE_SERVER_STATE};")
        set(office_properties FIXTURES_REQUIRED pko_office_server)
    endif()
    set_target_properties(${ARG_NAME} PROPERTIES CROSSCOMPILING_EMULATOR
        "env;QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC;PKO_SOURCE_DIR=${PROJECT_SOURCE_DIR};${office_environment}${PKO_RUN_IN_TEMP_DIR}")
    # Listed when ctest runs, in its environment: a sanitizer build lists under the same
    # options its tests run with.
    gtest_discover_tests(${ARG_NAME}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${ARG_NAME} ${office_properties})
endfunction()

# The build's private PostgreSQL server as a ctest fixture "pko_office_server": started before
# the first test that requires it and stopped after the last, however they end. Any test may
# join it with the FIXTURES_REQUIRED property and find the server's socket directory in the
# first line of the file PKO_OFFICE_SERVER_STATE names.
function(pko_office_server)
    get_property(added GLOBAL PROPERTY PKO_OFFICE_SERVER_ADDED)
    if(added)
        return()
    endif()
    set_property(GLOBAL PROPERTY PKO_OFFICE_SERVER_ADDED TRUE)
    add_test(NAME pko_office_server_start COMMAND ${PKO_OFFICE_SERVER} start ${PKO_OFFICE_SERVER_STATE})
    add_test(NAME pko_office_server_stop COMMAND ${PKO_OFFICE_SERVER} stop ${PKO_OFFICE_SERVER_STATE})
    set_tests_properties(pko_office_server_start PROPERTIES FIXTURES_SETUP pko_office_server
                         TIMEOUT 120)
    set_tests_properties(pko_office_server_stop PROPERTIES FIXTURES_CLEANUP pko_office_server)
endfunction()
