# Printing through a private CUPS scheduler into a file queue; skipped where the machine
# cannot run one (not root, CUPS missing).
pko_add_test(NAME cups_print_tests
    SOURCES cups_print_test.cpp cups_scheduler.cpp page_raster.cpp postscript_title.cpp
    LIBS Qt6::PrintSupport
    QT)
