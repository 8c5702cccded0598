# pko_add_fuzz_target(NAME name SOURCE file.cpp LIBS lib ...)
#
# In a libFuzzer build (PKO_BUILD_FUZZ) the target links libFuzzer's main(). In every other build
# the same source becomes a ctest that replays the folder's seeds/ and found/ (inputs that
# once found a fault, kept so that the fault stays fixed) through fuzz/replay_main.cpp.
function(pko_add_fuzz_target)
    cmake_parse_arguments(ARG "" "NAME;SOURCE" "LIBS" ${ARGN})
    if(PKO_BUILD_FUZZ)
        add_executable(${ARG_NAME} ${ARG_SOURCE})
        target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS})
        target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
        add_dependencies(fuzz_targets ${ARG_NAME})
        return()
    endif()
    add_executable(${ARG_NAME}_replay ${ARG_SOURCE} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${ARG_NAME}_replay PRIVATE ${ARG_LIBS})
    set(inputs ${CMAKE_CURRENT_SOURCE_DIR}/seeds)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/found)
        list(APPEND inputs ${CMAKE_CURRENT_SOURCE_DIR}/found)
    endif()
    add_test(NAME ${ARG_NAME}_replay
             COMMAND ${PKO_RUN_IN_TEMP_DIR} $<TARGET_FILE:${ARG_NAME}_replay> ${inputs})
    set_tests_properties(${ARG_NAME}_replay PROPERTIES
        ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8;TZ=UTC" LABELS fuzz_replay)
endfunction()
