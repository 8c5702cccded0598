find_package(Qt6 REQUIRED COMPONENTS Test)

# The window, its start and exit, the menu, the screen paint and the exports, in process.
pko_add_test(NAME app_window_tests
    SOURCES start_order_test.cpp order_window_test.cpp form_view_test.cpp window_geometry_test.cpp
            form_export_test.cpp order_printout_test.cpp print_preview_test.cpp
            qt_translations_test.cpp order_history_test.cpp order_steps_test.cpp
            vat_rate_dialog_test.cpp
            close_over_full_disk_test.cpp order_selection_test.cpp
    LIBS app_qt pko_sample_order pko_page_raster io_failing payers_test_fixture Qt6::Test
    QT)
target_include_directories(app_window_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/payers)

# The window with the office setting, on the build's private PostgreSQL server.
pko_add_test(NAME app_office_window_tests
    SOURCES office_window_test.cpp
    LIBS app_qt pko_sample_order office_test_server Qt6::Test
    QT OFFICE)

# The real pko binary: the command line and the termination signals.
pko_add_test(NAME app_process_tests
    SOURCES pko_process_test.cpp page_raster.cpp
    LIBS app_qt pko_sample_order
    QT)
target_compile_definitions(app_process_tests PRIVATE PKO_BINARY="$<TARGET_FILE:pko>"
                           PKO_LIBRARY_DIR_FROM_BIN="${PKO_LIBRARY_DIR_FROM_BIN}")
add_dependencies(app_process_tests pko)

# Where the program works: the current directory, or the data directory for the desktop.
pko_add_test(NAME app_tests
    SOURCES working_directory_test.cpp
    LIBS app_qt)

# The batch commands on the build's private PostgreSQL server.
pko_add_test(NAME app_office_tests
    SOURCES office_batch_test.cpp
    LIBS order office_test_server
    OFFICE)
target_compile_definitions(app_office_tests PRIVATE PKO_BINARY="$<TARGET_FILE:pko>")
add_dependencies(app_office_tests pko)
