# A filled-in order for the printing tests and the whole-program benchmarks.
add_library(pko_sample_order STATIC sample_order.cpp)
target_include_directories(pko_sample_order PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(pko_sample_order PUBLIC order text)

# Printing through a private CUPS scheduler into a file queue; skipped where the machine
# cannot run one (not root, CUPS missing).
pko_add_test(NAME cups_print_tests
    SOURCES cups_print_test.cpp cups_scheduler.cpp postscript_title.cpp
    LIBS app_qt pko_sample_order pko_page_raster form_qt Qt6::PrintSupport
    QT)
