# The window, its start and exit, the menu, the screen paint and the exports, in process.
pko_add_test(NAME app_window_tests
    SOURCES cell_cursor_test.cpp start_order_test.cpp order_window_test.cpp form_export_test.cpp order_printout_test.cpp
    LIBS app_qt pko_sample_order io_failing
    QT)

# The real pko binary: the command line and the termination signals.
pko_add_test(NAME app_process_tests
    SOURCES pko_process_test.cpp
    LIBS app_qt pko_sample_order
    QT)
target_compile_definitions(app_process_tests PRIVATE PKO_BINARY="$<TARGET_FILE:pko>")
add_dependencies(app_process_tests pko)
